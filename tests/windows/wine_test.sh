#!/bin/bash
# Morvane.exe under Wine, byte for byte against the Linux build.
#
#   wine_test.sh SOURCE_DIR LINUX_MORVANE WORK_DIR [RIGHTS_NOTICE]
#
# Cross-builds Morvane.exe with mingw-w64 into WORK_DIR/build-win, starts one
# fresh Wine prefix in a Japanese locale (Wine's ANSI code page is then 932)
# and runs the same cases with both builds, each in its own copy of the
# inputs:
#   - console output (the Linux build's UTF-8 converted to CP932), standard
#     error and exit status must be the same;
#   - every file the runs leave behind must be the same, byte for byte;
#   - help texts and units must also equal the fixtures (help in CP932).
# A few cases only make sense on Windows (letter case of file and program
# names); they are checked against the fixtures and the Linux refusal.
#
# Exits 77 (reported by CTest as skipped) when mingw-w64, Wine or a Japanese
# locale is not available.
set -u

if [ $# -lt 3 ]; then
  echo "usage: $0 SOURCE_DIR LINUX_MORVANE WORK_DIR [RIGHTS_NOTICE]" >&2
  exit 2
fi
src=$(cd "$1" && pwd)
linux_exe=$2
work=$3
rights=${4-}
fixtures=$src/tests/fixtures
SKIP=77

skip() {
  echo "SKIPPED: $*"
  exit $SKIP
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- What the test needs -------------------------------------------------

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  command -v x86_64-w64-mingw32-g++ >/dev/null ||
  skip "no mingw-w64 C++ compiler (package g++-mingw-w64-x86-64-posix)"

# Debian's wine64 package keeps its loader in a library folder, off PATH.
find_wine() {
  local candidate
  if candidate=$(command -v wine64 2>/dev/null); then
    echo "$candidate"
    return 0
  fi
  for candidate in /usr/lib/wine/wine64 $(dpkg -L wine64 2>/dev/null | grep '/wine64$'); do
    if [ -f "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}
wine_bin=$(find_wine) || skip "no wine64 (package wine64)"
wine_dir=$(dirname "$wine_bin")
wineserver_bin=
for candidate in "$wine_dir/wineserver64" "$wine_dir/wineserver" "$(command -v wineserver 2>/dev/null)"; do
  if [ -n "$candidate" ] && [ -f "$candidate" ] && [ -x "$candidate" ]; then
    wineserver_bin=$candidate
    break
  fi
done

command -v iconv >/dev/null || skip "no iconv"

# Wine takes its ANSI code page from the Unix locale, so the locale has to
# exist.  Without it installed system-wide, build one inside the work folder.
mkdir -p "$work"
work=$(cd "$work" && pwd)
locpath=
if ! locale -a 2>/dev/null | grep -qiE '^ja_JP\.utf-?8$'; then
  locpath=$work/locale
  if [ ! -f "$locpath/ja_JP.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$locpath"
    localedef -i ja_JP -f UTF-8 "$locpath/ja_JP.UTF-8" >"$work/localedef.log" 2>&1
    [ -f "$locpath/ja_JP.UTF-8/LC_CTYPE" ] ||
      skip "no ja_JP.UTF-8 locale, and localedef cannot make one (package locales)"
  fi
fi

[ -x "$linux_exe" ] || {
  echo "FAIL: no Linux build at $linux_exe"
  exit 1
}

# --- Cross-build ---------------------------------------------------------

started=$(date +%s)
build_args=("$work/build-win")
[ -n "$rights" ] && build_args+=("-DMORVANE_RIGHTS=$rights")
echo "cross-building Morvane.exe into $work/build-win"
if ! "$src/scripts/cross-build-windows.sh" "${build_args[@]}" >"$work/cross-build.log" 2>&1; then
  tail -n 40 "$work/cross-build.log"
  echo "FAIL: the cross-build failed (log: $work/cross-build.log)"
  exit 1
fi
win_exe=$(sed -n 's/^Morvane\.exe: //p' "$work/cross-build.log" | tail -n 1)
[ -f "$win_exe" ] || {
  echo "FAIL: the cross-build named no Morvane.exe"
  exit 1
}
echo "cross-build done in $(($(date +%s) - started)) s"

# --- One fresh Wine prefix for the whole test ----------------------------

unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE DISPLAY WAYLAND_DISPLAY
export WINEPREFIX=$work/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer
rm -rf "$WINEPREFIX"

wine_env=(env LANG=ja_JP.UTF-8)
[ -n "$locpath" ] && wine_env+=("LOCPATH=$locpath")

# The prefix is some hundreds of megabytes and of no use afterwards: stop its
# server and remove it however the test ends.
stop_wine() {
  if [ -n "$wineserver_bin" ]; then
    "$wineserver_bin" -k >/dev/null 2>&1
    "$wineserver_bin" -w >/dev/null 2>&1
  fi
  rm -rf "$WINEPREFIX"
}
trap stop_wine EXIT

started=$(date +%s)
# The first start creates the prefix (several seconds); its chatter goes to
# a log so that the cases' standard error holds only what the program says.
"${wine_env[@]}" "$wine_bin" wineboot --init </dev/null >"$work/wineboot.log" 2>&1 || {
  cat "$work/wineboot.log"
  echo "FAIL: Wine cannot create its prefix"
  exit 1
}
echo "Wine prefix ready in $(($(date +%s) - started)) s"

# --- The two installations -----------------------------------------------
#
# Each side has its own copies of the executables, so that the settings file
# that a run creates beside its executable belongs to this test alone.

cases=$work/cases
out=$work/out
rm -rf "$cases" "$out"
mkdir -p "$cases/linux/bin" "$cases/win/bin" "$cases/linux/gen" "$cases/win/gen" \
  "$cases/win/upper" "$out"
cp "$linux_exe" "$cases/linux/bin/Morvane"
cp "$win_exe" "$cases/win/bin/Morvane.exe"
cp "$linux_exe" "$cases/linux/gen/gen"
cp "$win_exe" "$cases/win/gen/gen.exe"
cp "$win_exe" "$cases/win/upper/MORVANE.EXE"

# Settings of the fixture Sample_custom.pas, for executables named "gen".
custom_ini=$'[gen]\r\nTab=4\r\nUseUnit=\r\ncSelf=Own\r\ncInitial=Init\r\ncIniRead=Load\r\ncIniWrite=Save\r\ncSection=FPart\r\ncFileName=FPath\r\n'
printf '%s' "$custom_ini" >"$cases/linux/gen/gen.ini"
printf '%s' "$custom_ini" >"$cases/win/gen/gen.ini"

# --- Running and comparing -----------------------------------------------

# The user's language on both sides: Japanese (the classic texts), or
# English when a case sets english=1.
english=

# run_win NAME DIR EXE ARGS...: Morvane.exe under Wine in DIR; console and
# exit status go to $out/NAME.win.*.
run_win() {
  local name=$1 dir=$2 exe=$3
  shift 3
  local lang=()
  [ -n "$english" ] && lang=(LANG=C)
  (cd "$dir" && "${wine_env[@]}" "${lang[@]}" "$wine_bin" "$exe" "$@" </dev/null \
    >"$out/$name.win.stdout" 2>"$out/$name.win.stderr"
  echo $? >"$out/$name.win.status")
}

# run_linux NAME DIR EXE ARGS...: the Linux build, console in UTF-8, in
# the language of the Windows side.  The Japanese locale is named but not
# loaded (no locales under LOCPATH): the texts are Japanese in UTF-8 and
# the system's reasons in English, as the Windows C runtime gives them.
run_linux() {
  local name=$1 dir=$2 exe=$3
  shift 3
  local lang=(LOCPATH="$work/no-locales" LC_ALL=ja_JP.UTF-8)
  [ -n "$english" ] && lang=(LC_ALL=C.UTF-8)
  (cd "$dir" && env -u LOCPATH -u LANGUAGE "${lang[@]}" "$exe" "$@" </dev/null \
    >"$out/$name.linux.stdout" 2>"$out/$name.linux.stderr"
  echo $? >"$out/$name.linux.status")
}

to_cp932() { iconv -f UTF-8 -t CP932 "$@"; }

# same_bytes WHAT ACTUAL EXPECTED: byte comparison with a readable diff.
same_bytes() {
  if cmp -s "$2" "$3"; then
    return 0
  fi
  fail "$1: $2 differs from $3"
  cmp "$2" "$3" 2>&1 | head -n 1
  diff <(iconv -f CP932 -t UTF-8 "$3" 2>/dev/null || cat "$3") \
    <(iconv -f CP932 -t UTF-8 "$2" 2>/dev/null || cat "$2") | cat -A | head -n 20
  return 1
}

# same_console NAME: both builds said the same (the Linux build's UTF-8 in
# CP932) and ended with the same exit status.
same_console() {
  local name=$1 stream
  for stream in stdout stderr; do
    to_cp932 "$out/$name.linux.$stream" >"$out/$name.linux.$stream.cp932" ||
      fail "$name: the Linux build's $stream is not convertible to CP932"
    same_bytes "$name: $stream" "$out/$name.win.$stream" "$out/$name.linux.$stream.cp932"
  done
  local linux_status win_status
  linux_status=$(cat "$out/$name.linux.status")
  win_status=$(cat "$out/$name.win.status")
  [ "$linux_status" = "$win_status" ] ||
    fail "$name: exit status $win_status under Wine, $linux_status on Linux"
}

# same_tree NAME: the case folders hold the same files with the same bytes.
same_tree() {
  local name=$1 report
  if ! report=$(diff -r "$cases/linux/$name" "$cases/win/$name" 2>&1); then
    fail "$name: the files differ"
    echo "$report" | cat -A | head -n 20
  fi
}

# new_case NAME: an empty case folder on each side.
new_case() {
  mkdir -p "$cases/linux/$1" "$cases/win/$1"
}

# put NAME FILE TEXT: the same input file on both sides.
put() {
  printf '%s' "$3" >"$cases/linux/$1/$2"
  printf '%s' "$3" >"$cases/win/$1/$2"
}

# pair NAME ARGS...: the generator "Morvane" of each side in case folder NAME.
pair() {
  local name=$1
  shift
  run_linux "$name" "$cases/linux/$name" "$cases/linux/bin/Morvane" "$@"
  run_win "$name" "$cases/win/$name" "$cases/win/bin/Morvane.exe" "$@"
  same_console "$name"
  same_tree "$name"
}

# said NAME TEXT: Morvane.exe printed exactly this one line (CP932, CR LF).
said() {
  printf '%s\r\n' "$2" | to_cp932 >"$out/$1.said"
  same_bytes "$1: message" "$out/$1.win.stdout" "$out/$1.said"
}

# errored NAME: a run-time error: a report on standard error, exit status 1.
errored() {
  [ -s "$out/$1.win.stderr" ] || fail "$1: nothing on standard error"
  [ "$(cat "$out/$1.win.status")" = 1 ] || fail "$1: exit status $(cat "$out/$1.win.status")"
}

passed_before=$failures
report_case() {
  if [ "$failures" -eq "$passed_before" ]; then echo "ok: $1"; fi
  passed_before=$failures
}

started=$(date +%s)

# --- Help texts ----------------------------------------------------------
#
# The Windows build's usage line names the program "Morvane" and, its file
# being Morvane.exe, prints no "is not original name" line: the fixtures,
# written for a Linux executable "Morvane", hold exactly that text.

help_cases=(
  "short|short.txt"
  "simple|simple.txt|/?"
  "detailed|detailed.txt|/??"
  "switch_after_file|simple.txt|Sample.txt|/HELP"
)
for entry in "${help_cases[@]}"; do
  IFS='|' read -r -a fields <<<"$entry"
  name=help_${fields[0]}
  fixture=${fields[1]}
  new_case "$name"
  pair "$name" "${fields[@]:2}"
  to_cp932 "$fixtures/help/$fixture" >"$out/$name.expected"
  same_bytes "$name: help text" "$out/$name.win.stdout" "$out/$name.expected" ||
    echo "  (Is Wine's ANSI code page 932?  It follows LANG=ja_JP.UTF-8.)"
  report_case "$name"
done

# A copy named gen.exe is told that it does not carry the original name; one
# named MORVANE.EXE is not (the check ignores letter case) and calls itself
# MORVANE in its usage line.
run_win help_gen "$cases/win/gen" "$cases/win/gen/gen.exe"
sed 's/( "gen" is not original name )/( "gen.exe" is not original name )/' \
  "$fixtures/help/short_gen.txt" | iconv -f UTF-8 -t CP932 >"$out/help_gen.expected"
same_bytes "help_gen" "$out/help_gen.win.stdout" "$out/help_gen.expected"
report_case "help_gen (gen.exe)"

run_win help_upper "$cases/win/upper" "$cases/win/upper/MORVANE.EXE"
sed 's/^Morvane /MORVANE /' "$fixtures/help/short.txt" | iconv -f UTF-8 -t CP932 \
  >"$out/help_upper.expected"
same_bytes "help_upper" "$out/help_upper.win.stdout" "$out/help_upper.expected"
[ -e "$cases/win/upper/MORVANE.ini" ] && fail "help_upper: a help run wrote settings"
report_case "help_upper (MORVANE.EXE)"

# --- Generation ----------------------------------------------------------

sample_lf=$(cat "$fixtures/defs/Sample.txt"; echo x)
sample_lf=${sample_lf%x}
sample_crlf=${sample_lf//$'\n'/$'\r\n'}

# The help text's sample, first run: the unit, and the settings file that
# appears beside the executable.
new_case sample
put sample Sample.txt "$sample_lf"
pair sample Sample.txt
same_bytes "sample: unit" "$cases/win/sample/Sample.pas" "$fixtures/units/Sample.pas"
if [ -f "$cases/win/bin/Morvane.ini" ]; then
  same_bytes "sample: settings beside Morvane.exe" "$cases/win/bin/Morvane.ini" \
    "$fixtures/settings/first_run.ini"
  same_bytes "sample: settings" "$cases/win/bin/Morvane.ini" "$cases/linux/bin/Morvane.ini"
else
  fail "sample: no Morvane.ini beside Morvane.exe"
fi
report_case "sample (first run, settings created)"

# The same definitions with CR LF line ends, over a stale Sample.pas: the new
# unit replaces the old file, and the second run leaves the settings as they
# were.
new_case sample_crlf
put sample_crlf Sample.txt "$sample_crlf"
put sample_crlf Sample.pas $'stale\r\n'
pair sample_crlf Sample.txt
same_bytes "sample_crlf: unit" "$cases/win/sample_crlf/Sample.pas" "$fixtures/units/Sample.pas"
same_bytes "sample_crlf: settings unchanged" "$cases/win/bin/Morvane.ini" \
  "$fixtures/settings/first_run.ini"
report_case "sample_crlf (CR LF input, existing output replaced)"

# The worked example, without and with a companion file.
new_case one_class
put one_class Sample.txt $'TSample\r\n'
pair one_class Sample.txt
same_bytes "one_class: unit" "$cases/win/one_class/Sample.pas" \
  "$fixtures/units/Sample_one_class.pas"
report_case "one_class"

new_case one_class_const
put one_class_const Sample.txt $'TSample\r\n'
put one_class_const Sample.const $'const\r\n  cMax = 10;\r\n'
pair one_class_const Sample.txt
same_bytes "one_class_const: unit" "$cases/win/one_class_const/Sample.pas" \
  "$fixtures/units/Sample_one_class_const.pas"
report_case "one_class_const"

# Settings of an executable named gen: gen.ini beside it, section [gen].
new_case custom
cp "$fixtures/defs/Sample_tab4.txt" "$cases/linux/custom/"
cp "$fixtures/defs/Sample_tab4.txt" "$cases/win/custom/"
run_linux custom "$cases/linux/custom" "$cases/linux/gen/gen" Sample_tab4.txt
run_win custom "$cases/win/custom" "$cases/win/gen/gen.exe" Sample_tab4.txt
same_console custom
same_tree custom
same_bytes "custom: unit" "$cases/win/custom/Sample_tab4.pas" "$fixtures/units/Sample_custom.pas"
same_bytes "custom: settings" "$cases/win/gen/gen.ini" "$cases/linux/gen/gen.ini"
report_case "custom (gen.exe with gen.ini)"

# File names as Windows users type them: a drive letter and backslashes, a
# relative path with a backslash, and a name in Japanese (the command line
# hands it over in code page 932).
new_case paths
mkdir -p "$cases/linux/paths/sub" "$cases/win/paths/sub" "$cases/linux/paths/deep" \
  "$cases/win/paths/deep"
put paths sub/Sample.txt $'TSample\r\n'
put paths deep/defs $'TDefs\r\n'
run_linux paths_drive "$cases/linux/paths" "$cases/linux/bin/Morvane" \
  "$cases/linux/paths/sub/Sample.txt"
run_win paths_drive "$cases/win/paths" "$cases/win/bin/Morvane.exe" \
  "Z:${cases//\//\\}\\win\\paths\\sub\\Sample.txt"
same_console paths_drive
run_linux paths_relative "$cases/linux/paths" "$cases/linux/bin/Morvane" deep/defs
run_win paths_relative "$cases/win/paths" "$cases/win/bin/Morvane.exe" 'deep\defs'
same_console paths_relative
same_tree paths
same_bytes "paths: unit" "$cases/win/paths/sub/Sample.pas" "$fixtures/units/Sample_one_class.pas"
grep -q '^unit defs;' "$cases/win/paths/deep/defs.pas" ||
  fail "paths: deep\\defs does not give the unit \"defs\""
report_case "paths (Z:\\...\\sub\\Sample.txt, deep\\defs)"

# The unit line differs by design (UTF-8 on Linux, CP932 here), so the unit
# is compared with the Linux one converted, not byte for byte.
new_case japanese
put japanese サンプル.txt $'TSample\r\n'
run_linux japanese "$cases/linux/japanese" "$cases/linux/bin/Morvane" サンプル.txt
run_win japanese "$cases/win/japanese" "$cases/win/bin/Morvane.exe" サンプル.txt
same_console japanese
[ "$(ls "$cases/win/japanese")" = "$(ls "$cases/linux/japanese")" ] ||
  fail "japanese: the files are $(ls "$cases/win/japanese" | tr '\n' ' ')"
if [ -f "$cases/win/japanese/サンプル.pas" ]; then
  to_cp932 "$cases/linux/japanese/サンプル.pas" >"$out/japanese.expected"
  same_bytes "japanese: unit" "$cases/win/japanese/サンプル.pas" "$out/japanese.expected"
  printf 'unit サンプル;\r\n' | to_cp932 >"$out/japanese.first"
  head -c "$(stat -c %s "$out/japanese.first")" "$cases/win/japanese/サンプル.pas" |
    cmp -s - "$out/japanese.first" || fail "japanese: the unit line is not \"unit サンプル;\" in CP932"
fi
report_case "japanese (サンプル.txt)"

# --- Refusals and errors -------------------------------------------------

new_case refuse_pas
put refuse_pas Sample.pas $'keep\r\n'
pair refuse_pas Sample.pas
said refuse_pas '拡張子".pas"のファイルは指定できません'
printf 'keep\r\n' | cmp -s - "$cases/win/refuse_pas/Sample.pas" || fail "refuse_pas: Sample.pas was changed"
report_case "refuse_pas"

new_case missing
pair missing nothere.txt
said missing 指定のファイルがありません。
report_case "missing"

new_case directory
mkdir -p "$cases/linux/directory/adir" "$cases/win/directory/adir"
pair directory adir
said directory 指定のファイルがありません。
report_case "directory (counts as missing)"

new_case malformed
put malformed bad.txt $'TA\r\n   Fx:string;1\r\n'
pair malformed bad.txt
said malformed 不思議な対象データがある。
report_case "malformed"

# --verify starts the compiler without a shell: a program that is not
# there is exit status 2; one that runs (here the generator itself, handed
# the compiler's arguments, the unit's path among them) refuses the unit
# with the same exit status on both sides.
new_case verify_no_compiler
put verify_no_compiler S.txt $'TA\r\n  Fx:integer;1\r\n'
pair verify_no_compiler --verify --fpc=nosuchfpc S.txt
report_case "verify_no_compiler (exit status 2)"

new_case verify_runs
put verify_runs S.txt $'TA\r\n  Fx:integer;1\r\n'
pair verify_runs --verify --fpc=../gen/gen S.txt
report_case "verify_runs (a program started with the compiler's arguments)"

new_case bad_boolean
put bad_boolean bad.txt $'TA\r\n  Fb:boolean;x\r\n'
pair bad_boolean bad.txt
errored bad_boolean
report_case "bad_boolean (run-time error)"

new_case output_is_directory
put output_is_directory Out.txt $'TA\r\n'
mkdir -p "$cases/linux/output_is_directory/Out.pas" "$cases/win/output_is_directory/Out.pas"
pair output_is_directory Out.txt
errored output_is_directory
report_case "output_is_directory (run-time error)"

# "X.PAS" and its output "X.pas" are one file on Windows: refused like a
# ".pas" input, and the file stays as it was.
mkdir -p "$cases/win/x_pas"
printf 'TX\r\n' >"$cases/win/x_pas/X.PAS"
run_win x_pas "$cases/win/x_pas" "$cases/win/bin/Morvane.exe" X.PAS
same_bytes "x_pas: message" "$out/x_pas.win.stdout" "$out/refuse_pas.win.stdout"
[ "$(cat "$out/x_pas.win.status")" = "$(cat "$out/refuse_pas.linux.status")" ] ||
  fail "x_pas: exit status $(cat "$out/x_pas.win.status"), the Linux refusal gives $(cat "$out/refuse_pas.linux.status")"
[ "$(ls -A "$cases/win/x_pas")" = "X.PAS" ] || fail "x_pas: the folder holds $(ls -A "$cases/win/x_pas" | tr '\n' ' ')"
printf 'TX\r\n' | cmp -s - "$cases/win/x_pas/X.PAS" || fail "x_pas: X.PAS was changed"
report_case "x_pas (X.PAS is its own output)"

# --- English ---------------------------------------------------------------
#
# Where the user's setting is not Japanese (LANG=C here), the same run
# speaks English on both sides: the help, a refusal, the malformed file's
# message and the diagnostics.
english=1
new_case english_help
pair english_help /?
same_bytes "english_help: help text" "$out/english_help.win.stdout" "$fixtures/help/en/simple.txt"
report_case "english_help"

new_case english_missing
pair english_missing nothere.txt
said english_missing "The given file does not exist."
report_case "english_missing"

new_case english_malformed
put english_malformed bad.txt $'TA\r\n   Fx:string;1\r\n  F:string;2\r\n'
pair english_malformed bad.txt
said english_malformed "The source file holds data that cannot be read."
report_case "english_malformed"
english=

echo "cases done in $(($(date +%s) - started)) s"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; outputs in $out, case folders in $cases"
  exit 1
fi
echo "all Windows cases passed"
