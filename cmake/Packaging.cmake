# What `cmake --install` puts beside the generator and the Pascal units, and
# the Debian package that `cpack -G DEB` makes of the same tree.
#
#   <prefix>/bin/Morvane                                   (generator/)
#   <prefix>/bin/Morvane.ini, or /etc/morvane/Morvane.ini  (generator/settings/)
#   <prefix>/share/morvane/pascal/Morvane_common.pas       (common/)
#   <prefix>/share/morvane/pascal/morvane_runtime.lpk, .pas
#                                  the Lazarus package     (common/)
#   <prefix>/<libdir>/fpc/<version>/units/<cpu>-<os>/morvane/
#                                  Morvane_common.ppu, .o  (common/, with fpc)
#   <prefix>/share/man/man1/Morvane.1                      the manual page
#   <prefix>/share/doc/morvane/README.md, Morvane10.txt, demo/myobj.pas
#
# The package is the build with -DMORVANE_PACKAGE=ON (see build.sh package):
# prefix /usr, the settings a conffile in /etc/morvane, the manual page and
# the changelog compressed, a copyright file, the executable stripped.
include(GNUInstallDirs)
# Named after the Debian package, as Debian wants it.
set(MORVANE_DOC_INSTALL_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/morvane" CACHE STRING
    "Where README.md and Morvane10.txt are installed, relative to the prefix")

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/Morvane10.txt
        DESTINATION ${MORVANE_DOC_INSTALL_DIR})
# The demo's name for Morvane_common: documentation of the demo, not a unit
# that every program on the machine should find.
install(FILES ${PROJECT_SOURCE_DIR}/common/myobj.pas
        DESTINATION ${MORVANE_DOC_INSTALL_DIR}/demo
        COMPONENT pascal)

if(NOT MORVANE_PACKAGE)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/Morvane.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  return()  # the package is made of the packaged build only
endif()
if(WIN32)
  message(FATAL_ERROR "MORVANE_PACKAGE makes the Debian package: not for a Windows build")
endif()

set(MORVANE_MAINTAINER "Morvane developers <${MORVANE_MAIL}>" CACHE STRING
    "The package's Maintainer field and the changelog's signature")
set(MORVANE_COPYRIGHT_HOLDERS "2026 The Morvane developers" CACHE STRING
    "The copyright file's Copyright field")
set(MORVANE_LICENSE "other" CACHE STRING
    "The copyright file's License name (a short name such as MIT or GPL-3+)")
set(MORVANE_LICENSE_TEXT "All rights reserved by the Morvane developers." CACHE STRING
    "The copyright file's license text")
set(MORVANE_RELEASE_DATE "Mon, 14 Dec 2026 00:00:00 +0000" CACHE STRING
    "Date of this version's changelog entry (RFC 5322)")

# Documentation as Debian wants it: copyright as it is, changelog and manual
# page compressed with gzip -9n (no name, no time stamp: reproducible).
find_program(MORVANE_GZIP gzip REQUIRED)
mark_as_advanced(MORVANE_GZIP)
set(debian ${PROJECT_BINARY_DIR}/debian)
string(REPLACE "\n" "\n " MORVANE_LICENSE_TEXT_INDENTED " ${MORVANE_LICENSE_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${debian}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${debian}/changelog @ONLY)
add_custom_command(OUTPUT ${debian}/changelog.gz
  COMMAND ${MORVANE_GZIP} -9nf -k ${debian}/changelog
  DEPENDS ${debian}/changelog
  VERBATIM)
add_custom_command(OUTPUT ${debian}/Morvane.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/Morvane.1 ${debian}/Morvane.1
  COMMAND ${MORVANE_GZIP} -9nf ${debian}/Morvane.1
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/Morvane.1
  VERBATIM)
add_custom_target(morvane_debian_docs ALL DEPENDS ${debian}/changelog.gz ${debian}/Morvane.1.gz)
install(FILES ${debian}/Morvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${debian}/copyright ${debian}/changelog.gz DESTINATION ${MORVANE_DOC_INSTALL_DIR})
# The settings file is a conffile: an upgrade keeps the administrator's
# changes to it.
file(WRITE ${debian}/conffiles "${MORVANE_SETTINGS_FILE}\n")

set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Morvane developers")
set(CPACK_PACKAGE_CONTACT "${MORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MORVANE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MORVANE_WEB}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "generator of Object Pascal classes from plain-text definitions")
set(CPACK_PACKAGE_DESCRIPTION [[
Morvane reads a small text file that lists classes and their fields
and writes one Object Pascal unit with, for every class, its fields,
per-class and virtual setters and getters, initialisation methods, a
constructor and a destructor; one class of the file also loads and
saves the fields of the classes before it from and to an INI file.
The package holds the generator, its default settings, the runtime
unit that the generated code uses (as source, compiled for Free Pascal,
and as a Lazarus package), the manual page and the detailed description
(Japanese).]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The settings go to /etc, outside the prefix: staged through DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # morvane_1.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${debian}/conffiles)
# The C and C++ run-time libraries the executable links, as dpkg-shlibdeps
# (dpkg-dev) finds them, and the Free Pascal whose units the compiled
# Morvane_common was built against: a .ppu file is read by that version
# only.
find_program(MORVANE_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
find_program(MORVANE_FILE file REQUIRED)
mark_as_advanced(MORVANE_DPKG_SHLIBDEPS MORVANE_FILE)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fp-compiler-${MORVANE_FPC_VERSION}, fp-units-fcl-${MORVANE_FPC_VERSION}")
include(CPack)
