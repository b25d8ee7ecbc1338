#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh example    build the generator and run it on examples/Sample.txt
#   ./build.sh test       install what the tests need, build everything, run all tests
#   ./build.sh test-asan  the same in an AddressSanitizer + UBSan build
#   ./build.sh package    the Debian package (build/package/morvane_*.deb), checked by lintian
# Packages come from Debian with apt-get (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")"

# What building the generator needs, what the package needs besides, and
# what the whole test suite needs.
BUILD_PACKAGES=(cmake ninja-build g++ make)
PACKAGE_PACKAGES=(fp-compiler fp-units-fcl dpkg-dev file lintian)
TEST_PACKAGES=(
  libgtest-dev locales                           # unit tests; a Shift-JIS locale
  qt6-base-dev xvfb xauth xdotool imagemagick    # the demo and its window tests
  fonts-ipafont-gothic                           # Japanese captions
  fp-compiler fp-units-fcl                       # compiling generated units
  lcl-utils lcl-units lazarus-src                # lazbuild, and the Lazarus folder it wants
  g++-mingw-w64-x86-64-posix wine64              # the Windows build, run under Wine
  dpkg-dev file man-db groff-base lintian        # the Debian package, the manual page
  time util-linux                                # fault tests: peak memory, setpriv, flock
)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# A Shift-JIS locale, so the tests can see the console texts in code page
# 932; a Japanese UTF-8 one, in which the recording was made (tests/recording);
# and one with a decimal comma, so that they can see real numbers read
# the same whatever the user's locale.
make_test_locales() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  locale -a 2>/dev/null | grep -qi '^ja_JP\.sjis$' ||
    $sudo localedef -f SHIFT_JIS -i ja_JP ja_JP.SJIS 2>/dev/null || true
  # The Japanese console texts in UTF-8, and the system's reasons with them.
  locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' ||
    $sudo localedef -f UTF-8 -i ja_JP ja_JP.UTF-8 2>/dev/null || true
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' ||
    $sudo localedef -f UTF-8 -i de_DE de_DE.UTF-8 2>/dev/null || true
  locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' ||
    $sudo localedef -f UTF-8 -i ja_JP ja_JP.UTF-8 2>/dev/null || true
}

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
  example)
    install_missing "${BUILD_PACKAGES[@]}"
    cmake -S . -B build/example -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMORVANE_BUILD_DEMO=OFF -DMORVANE_BUILD_TESTS=OFF >/dev/null
    # Everything the installation holds (Morvane_common compiled too, when
    # fpc is there), so that `cmake --install build/example` can follow.
    cmake --build build/example -j "$jobs"
    run=build/example/run
    mkdir -p "$run"
    cp build/example/generator/Morvane "$run/"
    cp examples/Sample.txt "$run/"
    (cd "$run" && ./Morvane Sample.txt)
    echo "Generated $run/Sample.pas ($(wc -l <"$run/Sample.pas") lines) from examples/Sample.txt;"
    echo "settings in $run/Morvane.ini."
    ;;
  package)
    install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_PACKAGE=ON \
      -DMORVANE_BUILD_DEMO=OFF -DMORVANE_BUILD_TESTS=OFF >/dev/null
    cmake --build build/package -j "$jobs"
    (cd build/package && cpack -G DEB)
    lintian --fail-on error,warning build/package/morvane_*.deb
    echo "lintian: no error, no warning"
    ;;
  test | test-asan)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    make_test_locales
    if [ "$1" = test ]; then
      dir=build/test
      flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
      select=()
    else
      dir=build/asan
      flags=(-DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON)
      select=(-LE windows)  # the Windows build is checked once, in the plain run
    fi
    cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${select[@]}"
    ;;
  *)
    echo "usage: $0 example | test | test-asan | package" >&2
    exit 2
    ;;
esac
