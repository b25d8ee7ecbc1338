#!/usr/bin/env bash
# What a user gets from an installation: the tree that `cmake --install`
# writes, the Debian package that `cpack -G DEB` makes of the build, and the
# manual page.
#
#   install_test.sh tree    BUILD SOURCE   cmake --install into a temporary prefix
#   install_test.sh package BUILD SOURCE   cpack -G DEB, dpkg-deb -c and -x
#   install_test.sh manual  BUILD SOURCE   man -l with groff's warnings on
#
# BUILD is the build folder, SOURCE the source tree.  Each installed
# generator runs on a copy of examples/Sample.txt and must write the unit of
# tests/fixtures/units/Sample.pas byte for byte; the tree's unit is then
# compiled with fpc as the README says (-FU: nothing may be written into the
# installed Pascal folder).  Exit code 77 (skipped) when a tool is missing.
set -euo pipefail
export LC_ALL=C.UTF-8

mode=$1
build=$(realpath "$2")
source=$(realpath "$3")
cmake=${CMAKE_COMMAND:-cmake}
cpack=${CPACK_COMMAND:-cpack}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# The files of an installation, relative to its prefix.
expected_files() {
  printf '%s\n' \
    bin/Morvane \
    bin/Morvane.ini \
    share/doc/morvane/Morvane10.txt \
    share/doc/morvane/README.md \
    share/man/man1/Morvane.1 \
    share/morvane/pascal/Morvane_common.pas \
    share/morvane/pascal/myobj.pas
}

# compare WHAT EXPECTED ACTUAL: two texts, equal or a diff.
compare() {
  if [[ "$2" != "$3" ]]; then
    echo "FAIL: $1 differs (- expected, + actual):"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") || true
    exit 1
  fi
  echo "ok - $1"
}

# generate PREFIX: the installed generator on a copy of the sample, in a
# folder of its own; the unit must be the expected one.
generate() {
  local prefix=$1 run=$work/run-$RANDOM
  mkdir "$run"
  cp "$source/examples/Sample.txt" "$run/"
  (cd "$run" && "$prefix/bin/Morvane" Sample.txt) || fail "$prefix/bin/Morvane Sample.txt: exit $?"
  cmp "$run/Sample.pas" "$source/tests/fixtures/units/Sample.pas" ||
    fail "the installed generator wrote another Sample.pas"
  echo "ok - the installed generator writes Sample.pas"
  unit_folder=$run
}

case "$mode" in
  tree)
    prefix=$work/prefix
    "$cmake" --install "$build" --prefix "$prefix" >/dev/null
    compare "installed tree" "$(expected_files)" \
      "$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)"
    [[ -x "$prefix/bin/Morvane" ]] || fail "bin/Morvane is not executable"
    cmp "$prefix/share/doc/morvane/Morvane10.txt" "$source/docs/Morvane10.txt" ||
      fail "Morvane10.txt differs from docs/Morvane10.txt"
    generate "$prefix"

    # The README's compile line: the compiled units go to a folder of the
    # user's choice, never into the installed Pascal folder.
    if command -v fpc >/dev/null; then
      pascal=$prefix/share/morvane/pascal
      before=$(ls -A "$pascal")
      mkdir "$work/fpc-units"
      (cd "$unit_folder" &&
        fpc -Mdelphi -Fu"$pascal" -FU"$work/fpc-units" Sample.pas >"$work/fpc.log" 2>&1) ||
        { cat "$work/fpc.log"; fail "fpc could not compile Sample.pas"; }
      compare "installed Pascal folder after fpc -FU" "$before" "$(ls -A "$pascal")"
      [[ -f "$work/fpc-units/Sample.ppu" ]] || fail "no Sample.ppu in the -FU folder"
      echo "ok - fpc -FU compiles the unit against the installed Pascal units"
    else
      echo "note: fpc is not installed; the compile line is not tried"
    fi
    ;;

  package)
    need dpkg-deb
    [[ -f "$build/CPackConfig.cmake" ]] || fail "no CPackConfig.cmake in $build"
    (cd "$build" && "$cpack" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
      { cat "$work/cpack.log"; fail "cpack -G DEB"; }
    debs=("$work"/package/*.deb)
    [[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no single .deb"
    deb=${debs[0]}
    echo "ok - cpack -G DEB made $(basename "$deb")"
    compare "package name" morvane "$(dpkg-deb -f "$deb" Package)"
    # Files (not folders) of the package, as dpkg-deb -c lists them.
    compare "dpkg-deb -c" "$(expected_files | sed 's|^|usr/|')" \
      "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||' | LC_ALL=C sort)"
    dpkg-deb -x "$deb" "$work/root"
    generate "$work/root/usr"
    ;;

  manual)
    need man groff
    page=$source/docs/Morvane.1
    # As man shows it, with its warnings; then groff with every warning on.
    MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/page.txt" 2>"$work/warnings.txt" ||
      { cat "$work/warnings.txt"; fail "man -l $page"; }
    compare "warnings of man --warnings -l" "" "$(cat "$work/warnings.txt")"
    groff -k -man -Tutf8 -ww -z "$page" 2>"$work/warnings.txt" || fail "groff $page"
    compare "warnings of groff -ww" "" "$(cat "$work/warnings.txt")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS SETTINGS DIAGNOSTICS "EXIT STATUS" FILES EXAMPLES; do
      grep -q "^$section\$" "$work/page.txt" || fail "the page has no $section section"
    done
    echo "ok - the page has its sections"
    # After an installation into a prefix whose bin is on the PATH (such as
    # ~/.local), `man Morvane` finds the page without further set-up.
    prefix=$work/prefix
    "$cmake" --install "$build" --prefix "$prefix" >/dev/null
    compare "man -w Morvane with the prefix's bin on the PATH" \
      "$prefix/share/man/man1/Morvane.1" \
      "$(env -u MANPATH PATH="$prefix/bin:$PATH" man -w Morvane 2>&1)"
    ;;

  *)
    echo "usage: $0 tree|package|manual BUILD SOURCE" >&2
    exit 2
    ;;
esac
