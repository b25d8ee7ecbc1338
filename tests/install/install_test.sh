#!/usr/bin/env bash
# What a user gets from an installation: the tree that `cmake --install`
# writes, the Debian package of the packaged build, and the manual page.
#
#   install_test.sh tree    BUILD SOURCE   cmake --install into a temporary prefix
#   install_test.sh package BUILD SOURCE   the packaged build, cpack, lintian,
#                                          installed, used and removed
#   install_test.sh manual  BUILD SOURCE   man -l with groff's warnings on
#
# BUILD is the build folder, SOURCE the source tree.  Each installed
# generator runs on a copy of examples/Sample.txt and must write the unit of
# tests/fixtures/units/Sample.pas byte for byte, and a small program using
# that unit is compiled with fpc against the installed compiled runtime unit
# and run.  Exit code 77 (skipped) when a tool is missing.
#
# The package is installed with dpkg on this machine only when the test
# runs as root with MORVANE_TEST_SYSTEM_INSTALL=1 (CI sets it) and no
# morvane package is installed; otherwise it is unpacked into a folder of
# its own, and fpc is pointed there by an fpc.cfg in the program's folder
# that includes the system's.
set -euo pipefail
export LC_ALL=C.UTF-8
unset MORVANE_SETTINGS

mode=$1
build=$(realpath "$2")
source=$(realpath "$3")
cmake=${CMAKE_COMMAND:-cmake}
cpack=${CPACK_COMMAND:-cpack}
unit_dir=${MORVANE_FPC_UNIT_INSTALL_DIR:-}  # relative to the prefix; empty without fpc

work=$(mktemp -d)
chmod 755 "$work"
installed=0
cleanup() {
  if [[ $installed == 1 ]]; then
    dpkg --purge morvane >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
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

files_under() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
}

# A program of the user's that uses the generated unit: TParam's three
# values, read from App.ini beside it (none at first), saved on Free.
write_app() {
  cat >"$1/App.pas" <<'PAS'
program App;
uses Sample;
var
  P: TParam;
begin
  P := TParam.Create;
  Writeln(P.Getxxx, ' ', P.Getyyy, ' ', P.Getzzz);
  P.Free;
end.
PAS
}

# run_as_user CMD...: as nobody when root, else as this user.
run_as_user() {
  if [[ $(id -u) == 0 ]]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
  else
    "$@"
  fi
}

# use_installation GENERATOR FPC_CONFIG: the generator on a copy of the
# sample in a folder of the user's, then App.pas compiled with plain
# `fpc -Mdelphi App.pas` (an fpc.cfg there when FPC_CONFIG is not empty) and
# run.  Nothing but the unit, the program and its files may appear.
use_installation() {
  local generator=$1 config=$2 dir=$work/user
  mkdir "$dir"
  cp "$source/examples/Sample.txt" "$dir/"
  write_app "$dir"
  [[ -n $config ]] && printf '%s\n' "$config" >"$dir/fpc.cfg"
  [[ $(id -u) == 0 ]] && chown -R nobody:nogroup "$dir"
  (cd "$dir" && run_as_user "$generator" Sample.txt) || fail "$generator Sample.txt: exit $?"
  cmp "$dir/Sample.pas" "$source/tests/fixtures/units/Sample.pas" ||
    fail "the installed generator wrote another Sample.pas"
  echo "ok - the installed generator writes Sample.pas"
  (cd "$dir" && run_as_user fpc -Mdelphi App.pas >"$work/fpc.log" 2>&1) ||
    { cat "$work/fpc.log"; fail "fpc -Mdelphi App.pas"; }
  if grep -q 'Compiling .*Morvane_common' "$work/fpc.log"; then
    cat "$work/fpc.log"
    fail "fpc compiled Morvane_common from a source instead of using the installed unit"
  fi
  echo "ok - fpc -Mdelphi App.pas compiles against the installed compiled unit"
  compare "App's printout" "123 456 TRUE" "$(cd "$dir" && run_as_user ./App)"
  compare "the user's folder" "$(printf '%s\n' App App.ini App.o App.pas Sample.o Sample.pas Sample.ppu Sample.txt ${config:+fpc.cfg})" \
    "$(files_under "$dir")"
}

case "$mode" in
  tree)
    prefix=$work/prefix
    # DESTDIR keeps a settings file with an absolute path inside the folder.
    DESTDIR=$work/dest "$cmake" --install "$build" --prefix /usr/local >/dev/null
    prefix=$work/dest/usr/local
    expected=(bin/Morvane bin/Morvane.ini share/doc/morvane/Morvane10.txt
              share/doc/morvane/README.md share/doc/morvane/demo/myobj.pas
              share/man/man1/Morvane.1 share/morvane/pascal/Morvane_common.pas
              share/morvane/pascal/morvane_runtime.lpk share/morvane/pascal/morvane_runtime.pas)
    if [[ -n $unit_dir ]]; then
      expected+=("$unit_dir/Morvane_common.o" "$unit_dir/Morvane_common.ppu")
    fi
    compare "installed tree" "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" "$(files_under "$work/dest/usr/local")"
    [[ -x "$prefix/bin/Morvane" ]] || fail "bin/Morvane is not executable"
    cmp "$prefix/bin/Morvane.ini" "$source/generator/settings/Morvane.ini" ||
      fail "bin/Morvane.ini differs from generator/settings/Morvane.ini"
    cmp "$prefix/share/doc/morvane/Morvane10.txt" "$source/docs/Morvane10.txt" ||
      fail "Morvane10.txt differs from docs/Morvane10.txt"
    # The Lazarus package names its unit by the bare file name: it must
    # lie beside it (tests/recipes builds a Lazarus project with it).
    for file in Morvane_common.pas morvane_runtime.lpk morvane_runtime.pas; do
      cmp "$prefix/share/morvane/pascal/$file" "$source/common/$file" ||
        fail "share/morvane/pascal/$file differs from common/$file"
    done
    echo "ok - the Lazarus package beside the unit it names"
    if [[ -n $unit_dir ]] && command -v fpc >/dev/null; then
      # Outside /usr, fpc is told where the compiled unit is, as the README
      # says; nothing may be written into the installation.
      before=$(ls -lR "$prefix")
      use_installation "$prefix/bin/Morvane" "#INCLUDE /etc/fpc.cfg
-Fu$prefix/$unit_dir"
      compare "the installation after its use" "$before" "$(ls -lR "$prefix")"
    else
      echo "note: fpc is not installed; the compile line is not tried"
    fi
    ;;

  package)
    need dpkg-deb fpc lintian setpriv file gzip
    fpc_version=$(fpc -iV)
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
    fpc_units=usr/lib/$multiarch/fpc/$fpc_version/units/$(fpc -iTP)-$(fpc -iTO)/morvane
    # The packaged build: its own build folder, the compiler cache of the
    # surrounding build when it has one.
    echo "== the packaged build"
    launcher=()
    [[ -n ${CMAKE_CXX_COMPILER_LAUNCHER:-} ]] &&
      launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$CMAKE_CXX_COMPILER_LAUNCHER")
    generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    "$cmake" -S "$source" -B "$work/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
      -DMORVANE_PACKAGE=ON -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_DEMO=OFF "${launcher[@]}" \
      >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "configuring the packaged build"; }
    nice "$cmake" --build "$work/build" -j "$(nproc)" >>"$work/build.log" 2>&1 ||
      { cat "$work/build.log"; fail "building the packaged build"; }
    (cd "$work/build" && "$cpack" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
      { cat "$work/cpack.log"; fail "cpack -G DEB"; }
    debs=("$work"/package/*.deb)
    [[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no single .deb"
    deb=${debs[0]}
    echo "ok - cpack -G DEB made $(basename "$deb")"

    compare "package name" morvane "$(dpkg-deb -f "$deb" Package)"
    [[ "$(dpkg-deb -f "$deb" Maintainer)" =~ ^Morvane\ developers\ \<[^@\>]+@[^@\>]+\>$ ]] ||
      fail "Maintainer is $(dpkg-deb -f "$deb" Maintainer)"
    echo "ok - Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
    depends=$(dpkg-deb -f "$deb" Depends)
    for dependency in "fp-compiler-$fpc_version" "fp-units-fcl-$fpc_version"; do
      [[ ", $depends," == *", $dependency,"* ]] || fail "Depends has no $dependency: $depends"
    done
    echo "ok - Depends: $depends"
    compare "conffiles" /etc/morvane/Morvane.ini "$(dpkg-deb -I "$deb" conffiles)"
    compare "dpkg-deb -c" "$(printf '%s\n' etc/morvane/Morvane.ini usr/bin/Morvane \
        "$fpc_units/Morvane_common.o" "$fpc_units/Morvane_common.ppu" \
        usr/share/doc/morvane/Morvane10.txt usr/share/doc/morvane/README.md \
        usr/share/doc/morvane/changelog.gz usr/share/doc/morvane/copyright \
        usr/share/doc/morvane/demo/myobj.pas usr/share/man/man1/Morvane.1.gz \
        usr/share/morvane/pascal/Morvane_common.pas usr/share/morvane/pascal/morvane_runtime.lpk \
        usr/share/morvane/pascal/morvane_runtime.pas | LC_ALL=C sort)" \
      "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||' | LC_ALL=C sort)"
    dpkg-deb -x "$deb" "$work/content"
    cmp "$work/content/etc/morvane/Morvane.ini" "$source/generator/settings/Morvane.ini" ||
      fail "the conffile differs from generator/settings/Morvane.ini (every key, the defaults)"
    cmp <(gzip -dc "$work/content/usr/share/man/man1/Morvane.1.gz") "$source/docs/Morvane.1" ||
      fail "Morvane.1.gz is not docs/Morvane.1"
    file "$work/content/usr/bin/Morvane" | grep -q ', stripped' || fail "usr/bin/Morvane is not stripped"
    echo "ok - conffile with every key, manual page compressed, executable stripped"
    # The packaged help names the package's settings file where the help of
    # other builds says "beside the executable"; every other line is theirs.
    beside='それもなければ実行ファイルと同じ場所の同名の.iniを使う。'
    grep -q "$beside" "$source/tests/fixtures/help/options.txt" || fail "help/options.txt has no line \"$beside\""
    sed "s|$beside|それもなければ/etc/morvane/Morvane.iniを使う。|" "$source/tests/fixtures/help/options.txt" >"$work/help.expected"
    LC_ALL=ja_JP.UTF-8 "$work/content/usr/bin/Morvane" --help >"$work/help.actual" ||
      fail "the packaged Morvane --help: exit $?"
    cmp "$work/help.expected" "$work/help.actual" ||
      { diff "$work/help.expected" "$work/help.actual"; fail "the packaged --help"; }
    # The same in English.
    beside='MORVANE_SETTINGS, else the .ini of the same name beside the program.'
    grep -q "$beside" "$source/tests/fixtures/help/en/options.txt" || fail "help/en/options.txt has no line \"$beside\""
    sed "s|$beside|MORVANE_SETTINGS, else /etc/morvane/Morvane.ini.|" "$source/tests/fixtures/help/en/options.txt" >"$work/help.expected"
    LC_ALL=C LANGUAGE= "$work/content/usr/bin/Morvane" --help >"$work/help.actual" ||
      fail "the packaged Morvane --help (English): exit $?"
    cmp "$work/help.expected" "$work/help.actual" ||
      { diff "$work/help.expected" "$work/help.actual"; fail "the packaged --help (English)"; }
    echo "ok - the packaged --help names /etc/morvane/Morvane.ini, in Japanese and in English"

    # Debian's checker: no error, no warning.
    status=0
    lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
    if [[ $status != 0 ]] || grep -qE '^(E|W):' "$work/lintian.log"; then
      cat "$work/lintian.log"
      fail "lintian reports an error or a warning (exit $status)"
    fi
    echo "ok - lintian: no error, no warning"

    if [[ $(id -u) == 0 && ${MORVANE_TEST_SYSTEM_INSTALL:-} == 1 ]] &&
       ! dpkg-query -W -f='${Status}' morvane 2>/dev/null | grep -q 'install ok installed'; then
      echo "== dpkg -i $(basename "$deb")"
      installed=1
      dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
      settings_before=$(stat -c '%Y %s' /etc/morvane/Morvane.ini)
      use_installation /usr/bin/Morvane ""
      compare "/etc/morvane/Morvane.ini after the run" "$settings_before" "$(stat -c '%Y %s' /etc/morvane/Morvane.ini)"
      cmp /etc/morvane/Morvane.ini "$source/generator/settings/Morvane.ini" || fail "/etc/morvane/Morvane.ini changed"
      dpkg --purge morvane >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
      installed=0
      for path in /usr/bin/Morvane /etc/morvane "/$fpc_units" /usr/share/doc/morvane; do
        [[ ! -e $path ]] || fail "$path is still there after dpkg --purge"
      done
      echo "ok - dpkg --purge removes everything"
    else
      # The equivalent root: the settings file as the package installs it,
      # named by MORVANE_SETTINGS and read-only, so that a save would fail.
      echo "== the package unpacked into a folder (not installed on this machine)"
      root=$work/content
      if [[ ! -e /etc/morvane ]]; then
        # Without MORVANE_SETTINGS the unpacked generator goes for the
        # package's settings file in /etc, which is not there: a user
        # cannot create it, and the message names it.
        mkdir "$work/probe"
        cp "$source/examples/Sample.txt" "$work/probe/"
        [[ $(id -u) == 0 ]] && chown -R nobody:nogroup "$work/probe"
        (cd "$work/probe" && run_as_user "$root/usr/bin/Morvane" Sample.txt) 2>"$work/probe.log" &&
          fail "the generator saved settings in /etc as a user"
        grep -q '^/etc/morvane/Morvane.ini' "$work/probe.log" ||
          { cat "$work/probe.log"; fail "the packaged generator does not use /etc/morvane/Morvane.ini"; }
        echo "ok - the packaged generator's settings file is /etc/morvane/Morvane.ini"
      fi
      chmod a-w "$root/etc/morvane/Morvane.ini" "$root/etc/morvane"
      export MORVANE_SETTINGS=$root/etc/morvane/Morvane.ini
      use_installation "$root/usr/bin/Morvane" "#INCLUDE /etc/fpc.cfg
-Fu$root/usr/lib/$multiarch/fpc/\$fpcversion/units/\$fpctarget/*"
      cmp "$root/etc/morvane/Morvane.ini" "$source/generator/settings/Morvane.ini" || fail "the settings file changed"
      chmod u+w "$root/etc/morvane"
    fi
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
    # Its synopsis lists every switch that the help lists.
    synopsis=$(sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' "$work/page.txt")
    for switch in $("$build/generator/Morvane" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
      grep -qE -- "$switch([] |=]|$)" <<<"$synopsis" || fail "the synopsis lacks $switch"
    done
    echo "ok - the synopsis lists every switch of the help"
    # After an installation into a prefix whose bin is on the PATH (such as
    # ~/.local), `man Morvane` finds the page without further set-up.
    prefix=$work/prefix
    "$cmake" --install "$build" --prefix "$prefix" >/dev/null
    compare "man -w Morvane with the prefix's bin on the PATH" \
      "$prefix/share/man/man1/Morvane.1" \
      "$(env -u MANPATH PATH="$prefix/bin:$PATH" man -w Morvane 2>&1)"

    # The page's examples, as the page shows them, on the README's sample
    # with this installation: each block of commands in a folder where
    # `Morvane Sample.txt` has run, the package's settings file read as this
    # installation's.  Compiling is left to the test (the page's fpc lines
    # name the package's and ~/.local's folders): after every block the
    # unit is compiled with a program that uses it, and run.
    sed -n '/^EXAMPLES$/,/^SEE ALSO$/p' "$work/page.txt" |
      awk '/^           / { sub(/^ +/, ""); block = block $0 "\n"; next }
           block != "" { printf "%s", block; print "#"; block = "" }' |
      sed -e ':a' -e '/\\$/N; s/\\\n *//; ta' >"$work/examples.txt"
    blocks=0
    while IFS= read -r -d '#' block; do
      block=$(grep -v '^fpc ' <<<"${block#$'\n'}" || true)
      [[ -n $block ]] || continue
      blocks=$((blocks + 1))
      dir=$work/example$blocks
      mkdir -p "$dir" "$work/home/.config"
      cp "$source/examples/Sample.txt" "$dir/"
      write_app "$dir"
      (cd "$dir" && "$prefix/bin/Morvane" Sample.txt) || fail "Morvane Sample.txt"
      block=${block//\/etc\/morvane\/Morvane.ini/$prefix\/bin\/Morvane.ini}
      (cd "$dir" && HOME=$work/home PATH="$prefix/bin:$PATH" bash -euc "$block") >"$work/example.log" 2>&1 ||
        { cat "$work/example.log"; fail "the page's example, run as: $block"; }
      compare "standard output and error of the page's example $blocks" "" "$(cat "$work/example.log")"
      if command -v fpc >/dev/null; then
        mkdir "$dir/units"
        (cd "$dir" && fpc -Mdelphi -Fu"$prefix/share/morvane/pascal" -FUunits App.pas >"$work/fpc.log" 2>&1) ||
          { cat "$work/fpc.log"; fail "the unit of the page's example $blocks does not compile"; }
        compare "App with the unit of the page's example $blocks" "123 456 TRUE" "$(cd "$dir" && ./App)"
      fi
    done <"$work/examples.txt"
    [[ $blocks -ge 2 ]] || fail "found $blocks blocks of commands under EXAMPLES"
    [[ -n $(grep -l 'procedure LoadIni' "$work"/example*/Sample.pas) ]] ||
      fail "no example's unit has the INI method name of the settings example"
    ;;

  *)
    echo "usage: $0 tree|package|manual BUILD SOURCE" >&2
    exit 2
    ;;
esac
