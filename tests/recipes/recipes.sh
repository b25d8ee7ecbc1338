#!/usr/bin/env bash
# The build recipes of the README, taken from the README itself and built
# with the built generator:
#
#   recipes.sh make  MORVANE README FIXTURES MAKE
#   recipes.sh ninja MORVANE README FIXTURES CMAKE NINJA
#   recipes.sh first MORVANE README FIXTURES
#
# make: the "Makefile" recipe, run with MAKE; ninja: the "CMakeLists.txt"
# recipe in a project of its own, configured with CMAKE -G Ninja.  A recipe
# is the fenced block after the line "<!-- recipe: NAME -->".
#
# The first build generates the unit; a second does nothing; touching the
# companion file, changing the settings file (Tab=4) or touching the
# definition file generates it again, and then nothing is left to do.  The
# generator's settings file is the one beside it, complete, as installed.
# Exits with 77 (skipped) when the build tool is missing.
#
# first: the README's first code block is still the two commands that CI
# and a first-time reader run.
set -u
mode=$1
morvane=$(realpath "$2")
readme=$(realpath "$3")
fixtures=$(realpath "$4")
shift 4

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The fenced block after "<!-- recipe: $1 -->".
recipe() {
  awk -v name="$1" '
    $0 == "<!-- recipe: " name " -->" { wanted = 1; next }
    wanted && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$readme"
}

work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/proj"
cp "$morvane" "$work/bin/Morvane"
cp "$fixtures/settings/first_run.ini" "$work/bin/Morvane.ini"
settings=$work/bin/Morvane.ini
unset MORVANE_SETTINGS
export LC_ALL=C.UTF-8

case "$mode" in
  first)
    first=$(awk '/^```/ { if (inside) exit; inside = 1; next } inside { print }' "$readme")
    expected='./build.sh example    # build the generator and run it on examples/Sample.txt
./build.sh test       # install what the tests need, build everything, run all tests'
    [ "$first" = "$expected" ] || { echo "FAIL: the first code block is: $first"; exit 1; }
    echo "ok - the first code block is the two commands"
    exit 0
    ;;
  make)
    tool=${1:-}
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: no make"; exit 77; }
    recipe Makefile >"$work/proj/Makefile"
    [ -s "$work/proj/Makefile" ] || { fail "no Makefile recipe in $readme"; exit 1; }
    defs=$work/proj/defs
    mkdir "$defs"
    name=Sample
    unit=$work/proj/build/Sample.pas
    build() { (cd "$work/proj" && "$tool" MORVANE="$work/bin/Morvane") >"$work/log" 2>&1; }
    ;;
  ninja)
    cmake=${1:-} ninja=${2:-}
    command -v "$ninja" >/dev/null 2>&1 || { echo "SKIP: no ninja"; exit 77; }
    [ -n "$(recipe CMakeLists.txt)" ] || { fail "no CMakeLists.txt recipe in $readme"; exit 1; }
    {
      echo "cmake_minimum_required(VERSION 3.20)"
      echo "project(recipe NONE)"
      recipe CMakeLists.txt
    } >"$work/proj/CMakeLists.txt"
    defs=$work/proj
    name=Defs
    unit=$work/build/Defs.pas
    "$cmake" -S "$work/proj" -B "$work/build" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" \
      -DMORVANE="$work/bin/Morvane" >"$work/log" 2>&1 || { cat "$work/log"; fail "cmake"; exit 1; }
    build() { "$cmake" --build "$work/build" >"$work/log" 2>&1; }
    ;;
  *)
    echo "usage: $0 make|ninja MORVANE README FIXTURES TOOL..." >&2
    exit 2
    ;;
esac

printf 'TSample\n' >"$defs/$name.txt"
printf 'const\r\n  cMax = 10;' >"$defs/$name.const"
# The unit one class with the companion gives, named after the file.
sed "1s/^unit Sample;/unit $name;/" "$fixtures/units/Sample_one_class_const.pas" >"$work/expected.pas"

inode() { stat -c %i "$unit" 2>/dev/null; }

# step WHAT GENERATES: a build after WHAT; GENERATES is yes when the unit
# must be written again, no when the build must leave it alone.
before=""
step() {
  build || { cat "$work/log"; fail "$1: the build failed"; }
  local now
  now=$(inode)
  if [ "$2" = yes ]; then
    [ -n "$now" ] && [ "$now" != "$before" ] || fail "$1: the unit was not generated"
  else
    [ "$now" = "$before" ] || fail "$1: the unit was generated again"
  fi
  before=$now
  echo "ok - $1: $([ "$2" = yes ] && echo generated || echo nothing to do)"
}

step "first build" yes
cmp -s "$unit" "$work/expected.pas" || fail "the unit is not the expected one"
step "second build" no
# File times move in clock ticks of a few milliseconds: an input changed in
# the tick that wrote the unit would look no newer than it to make and ninja.
tick() { sleep 0.05; }
tick
touch "$defs/$name.const"
step "companion touched" yes
step "build after that" no
tick
sed -i 's/^Tab=2/Tab=4/' "$settings"
step "Tab=4 in the settings" yes
grep -q $'^    TSample = class\r$' "$unit" || fail "the unit does not have Tab=4"
step "build after that" no
tick
touch "$settings"
step "settings touched" yes
tick
touch "$defs/$name.txt"
step "definition file touched" yes
step "last build" no

echo "$failures failures"
[ "$failures" -eq 0 ]
