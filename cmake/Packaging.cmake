# What `cmake --install` puts beside the generator and the Pascal units, and
# the Debian package that `cpack -G DEB` makes of the same tree.
#
#   <prefix>/bin/Morvane, <prefix>/bin/Morvane.ini     (generator/)
#   <prefix>/share/morvane/pascal/*.pas                (common/)
#   <prefix>/share/man/man1/Morvane.1                  the manual page
#   <prefix>/share/doc/morvane/README.md, Morvane10.txt
include(GNUInstallDirs)
# Named after the Debian package, as Debian wants it.
set(MORVANE_DOC_INSTALL_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/morvane" CACHE STRING
    "Where README.md and Morvane10.txt are installed, relative to the prefix")

install(FILES ${PROJECT_SOURCE_DIR}/docs/Morvane.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/Morvane10.txt
        DESTINATION ${MORVANE_DOC_INSTALL_DIR})

if(WIN32)
  return()  # the Windows build is a single static executable
endif()

set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Morvane developers")
set(CPACK_PACKAGE_CONTACT "${MORVANE_MAIL}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MORVANE_WEB}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "generator of Object Pascal classes from plain-text definitions")
set(CPACK_PACKAGE_DESCRIPTION [[
Morvane reads a small text file that lists classes and their fields
and writes one Object Pascal unit with, for every class, its fields,
per-class and virtual setters and getters, initialisation methods, a
constructor and a destructor; one class of the file also loads and
saves the fields of the classes before it from and to an INI file.
The package holds the generator, its default settings, the Pascal
units that the generated code uses, the manual page and the detailed
description (Japanese).]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # morvane_1.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C and C++ run-time libraries the executable links, as dpkg-shlibdeps
# (dpkg-dev) finds them; CPack needs `file` for that too.  Without them, the
# libraries that a build with Debian's g++ links.
find_program(MORVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(MORVANE_FILE file)
mark_as_advanced(MORVANE_DPKG_SHLIBDEPS MORVANE_FILE)
if(MORVANE_DPKG_SHLIBDEPS AND MORVANE_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
# What compiles the generated units.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fp-compiler, fp-units-fcl")
include(CPack)
