#!/usr/bin/env bash
# The build recipes of the README, taken from the README itself and built
# with the built generator:
#
#   recipes.sh make  MORVANE README FIXTURES MAKE
#   recipes.sh ninja MORVANE README FIXTURES CMAKE NINJA
#   recipes.sh first MORVANE README FIXTURES
#   recipes.sh hostile MORVANE README FIXTURES MAKE CMAKE NINJA
#
# make: the "Makefile" recipe, run with MAKE; ninja: the "CMakeLists.txt"
# recipe in a project of its own, configured with CMAKE -G Ninja.  A recipe
# is the fenced block after the line "<!-- recipe: NAME -->".
#
# The first build generates the unit; a second does nothing; touching the
# companion file, changing the settings file (Tab=4) or touching the
# definition file generates it again, and then nothing is left to do; so do
# deleting the companion (the build goes on), adding one, and renaming it.  The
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

# hostile MAKE CMAKE NINJA: both recipes in folders whose names make and
# ninja read specially.  The settings file and the project lie in such a
# folder, so that its name is in every line of the dependency file.  A name
# that the dependency file can hold builds, rebuilds when the settings
# change and goes on when the companion is deleted; any other is refused by
# the generator before it writes anything.  No name ever runs a command.
hostile() {
  local tool=$1 cmake=$2 ninja=$3
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: no make"; return 77; }
  command -v "$ninja" >/dev/null 2>&1 || { echo "SKIP: no ninja"; return 77; }
  # name; what the generator does with it: built or refused; and what the
  # README's CMake recipe does in such a folder: the same, or "cmake" where
  # CMake itself cannot build there (it configures no project in a folder
  # with ";", "<", "#" or "\\"; its build.ninja breaks at "|" and "$"; its
  # rewriting of the dependency file for ninja turns "\\:" and "\\%" into
  # "/:" and "/%").
  local table=(
    "O'Brien" refused refused  'a;b' refused cmake  'a=b' refused refused
    'a|b' refused cmake  'a"b' refused refused  'a&b' refused refused
    'a*b' refused refused  'a?b' refused refused  'a<b>' refused cmake
    'a`b' refused refused  'a^b' refused refused  $'a\tb' refused refused
    'a#b' built cmake  'a:b' built cmake  'a\#b' refused cmake
    'a\:b' refused cmake  'a$b' built cmake  'a b' built built
    ' lead and  two ' built built  'a%b' built cmake  'a[b]' refused refused
    'a\ b' built cmake  'a(b)' built built  'x;touch INJECTED' refused cmake
    'x$(touch INJECTED)' built cmake
  )
  local i=0 name want viacmake root status
  cp "$fixtures/settings/first_run.ini" "$work/settings.ini"
  recipe Makefile >"$work/Makefile"
  {
    echo "cmake_minimum_required(VERSION 3.20)"
    echo "project(recipe NONE)"
    recipe CMakeLists.txt
  } >"$work/CMakeLists.txt"
  while [ $i -lt ${#table[@]} ]; do
    name=${table[$i]} want=${table[$((i + 1))]} viacmake=${table[$((i + 2))]}
    root="$work/h/$i/$name"
    mkdir -p "$root/proj/defs" "$root/cm"
    cp "$work/settings.ini" "$root/Morvane.ini"
    export MORVANE_SETTINGS="$root/Morvane.ini"
    cp "$work/Makefile" "$root/proj/Makefile"
    printf 'TSample\n' >"$root/proj/defs/Sample.txt"
    printf 'const\r\n  cMax = 10;' >"$root/proj/defs/Sample.const"
    # make, with the README's Makefile.
    (cd "$root/proj" && "$tool" MORVANE="$work/bin/Morvane") >"$work/log" 2>&1
    status=$?
    if [ "$want" = built ]; then
      [ $status -eq 0 ] && [ -f "$root/proj/build/Sample.pas" ] ||
        { cat "$work/log"; fail "make in $(printf %q "$name"): the build failed"; }
      sleep 0.05
      touch "$root/Morvane.ini"
      (cd "$root/proj" && "$tool" -q MORVANE="$work/bin/Morvane") >/dev/null 2>&1 &&
        fail "make in $(printf %q "$name"): a changed settings file is not seen"
      rm "$root/proj/defs/Sample.const"
      (cd "$root/proj" && "$tool" MORVANE="$work/bin/Morvane") >"$work/log" 2>&1 ||
        { cat "$work/log"; fail "make in $(printf %q "$name"): a deleted companion stops it"; }
      printf 'const\r\n  cMax = 10;' >"$root/proj/defs/Sample.const"
    else
      grep -q 'cannot be named in a dependency file' "$work/log" && [ $status -ne 0 ] &&
        [ ! -e "$root/proj/build/Sample.pas" ] && [ ! -e "$root/proj/build/Sample.d" ] ||
        { cat "$work/log"; fail "make in $(printf %q "$name"): not refused as it should be"; }
    fi
    # ninja on the dependency file alone, the names of the project
    # relative: the settings file is the one in the folder.
    mkdir -p "$root/nj/defs" "$root/nj/out"
    printf 'TSample\n' >"$root/nj/defs/Sample.txt"
    printf 'const\r\n  cMax = 10;' >"$root/nj/defs/Sample.const"
    printf '%s\n' 'rule gen' \
      "  command = \"$work/bin/Morvane\" --out-dir out --depfile out/Sample.pas.d defs/Sample.txt" \
      '  depfile = out/Sample.pas.d' '  deps = gcc' 'build out/Sample.pas: gen defs/Sample.txt' \
      >"$root/nj/build.ninja"
    "$ninja" -C "$root/nj" >"$work/log" 2>&1
    status=$?
    if [ "$want" = built ]; then
      [ $status -eq 0 ] && "$ninja" -C "$root/nj" -n | grep -q 'no work to do' ||
        { cat "$work/log"; fail "ninja in $(printf %q "$name"): a second build is not empty"; }
      sleep 0.05
      touch "$root/Morvane.ini"
      ! "$ninja" -C "$root/nj" -n | grep -q 'no work to do' ||
        fail "ninja in $(printf %q "$name"): a changed settings file is not seen"
      rm "$root/nj/defs/Sample.const"
      "$ninja" -C "$root/nj" >"$work/log" 2>&1 && ! grep -q cMax "$root/nj/out/Sample.pas" ||
        { cat "$work/log"; fail "ninja in $(printf %q "$name"): a deleted companion is not seen"; }
    else
      grep -q 'cannot be named in a dependency file' "$work/log" && [ $status -ne 0 ] ||
        { cat "$work/log"; fail "ninja in $(printf %q "$name"): not refused as it should be"; }
    fi
    # The README's CMakeLists.txt, where CMake itself can build.
    cp "$work/CMakeLists.txt" "$root/proj/CMakeLists.txt"
    cp "$root/proj/defs/Sample.txt" "$root/proj/Defs.txt"
    if [ "$viacmake" != cmake ]; then
      "$cmake" -S "$root/proj" -B "$root/cm" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" \
        -DMORVANE="$work/bin/Morvane" >"$work/log" 2>&1 || { cat "$work/log"; fail "cmake"; }
      "$cmake" --build "$root/cm" >"$work/log" 2>&1
      status=$?
      if [ "$viacmake" = built ]; then
        [ $status -eq 0 ] && [ -f "$root/cm/Defs.pas" ] &&
          "$ninja" -C "$root/cm" -n | grep -q 'no work to do' ||
          { cat "$work/log"; fail "cmake in $(printf %q "$name"): the build failed or repeats"; }
      else
        grep -q 'cannot be named in a dependency file' "$work/log" && [ $status -ne 0 ] ||
          { cat "$work/log"; fail "cmake in $(printf %q "$name"): not refused as it should be"; }
      fi
    fi
    echo "ok - $(printf %q "$name"): $want"
    i=$((i + 3))
  done
  unset MORVANE_SETTINGS
  [ -z "$(find "$work" -name INJECTED)" ] || fail "a name ran a command"
  echo "$failures failures"
  [ "$failures" -eq 0 ]
}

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
  hostile)
    hostile "$@"
    exit $?
    ;;
  *)
    echo "usage: $0 make|ninja|hostile MORVANE README FIXTURES TOOL..." >&2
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
step "build after that" no
# The companion goes, comes back under another name and under its own: the
# build neither stops at the missing file nor misses the new one.
tick
rm "$defs/$name.const"
step "companion deleted" yes
grep -q 'cMax' "$unit" && fail "the unit still has the deleted companion's lines"
step "build after that" no
tick
printf 'const\r\n  cMax = 10;' >"$defs/Other.const"
step "another companion added" yes
tick
mv "$defs/Other.const" "$defs/$name.const"
step "companion added (renamed to its name)" yes
grep -q 'cMax' "$unit" || fail "the unit lacks the added companion's lines"
step "build after that" no
tick
mv "$defs/$name.const" "$defs/Renamed.const"
step "companion renamed away" yes
step "last build" no

echo "$failures failures"
[ "$failures" -eq 0 ]
