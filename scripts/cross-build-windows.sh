#!/bin/sh
# Cross-builds the generator for 64-bit Windows with mingw-w64:
#
#   scripts/cross-build-windows.sh [build-folder] [extra cmake -D options...]
#
# The build folder defaults to build-win/ in the source tree.  The result is
# one statically linked Morvane.exe; its path is printed on the last line.
# The demo is not built for Windows here (there is no Qt for mingw-w64 in
# Debian), and neither are the tests, which run on the build machine.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-win"}
[ $# -gt 0 ] && shift

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$root" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DMORVANE_BUILD_DEMO=OFF \
  -DMORVANE_BUILD_TESTS=OFF \
  "$@"
cmake --build "$build" --target Morvane --parallel "$jobs"

exe=$(find "$build" -name Morvane.exe -type f | head -n 1)
if [ -z "$exe" ]; then
  echo "cross-build-windows: Morvane.exe was not produced" >&2
  exit 1
fi
echo "Morvane.exe: $exe"
