#!/usr/bin/env bash
# --verify and the compiler under faults, from outside: a compiler that does
# not finish, is ended by a signal, fails without refusing a line (a full
# disk, a failing assembler) or prints without end; the run itself ended by
# a signal; hostile temporary folders, an fpc.cfg in the caller's folder,
# unit paths that read as options; control bytes in every name and text
# printed.  Each case runs in a fresh folder with a private TMPDIR, and
# checks the exit status, standard error (line ends as LF), that the
# temporary folder is left empty and that no process of the compile is left.
#
#   verify_faults.sh MORVANE FPC
#
# MORVANE is the built generator (its Pascal units in "pascal" beside it),
# FPC the Free Pascal compiler.  Exit codes: 0 passed, 1 failed, 77 skipped
# (no compiler).  Cases that need root (a full file system) are skipped
# with a SKIP line when run without.
set -u
export LC_ALL=C

morvane=$(realpath "$1")
fpc=${2:-}
if [ -z "$fpc" ] || [ ! -x "$fpc" ]; then
  echo "SKIPPED: the Free Pascal compiler (fpc) was not found"
  exit 77
fi
export PATH="$(dirname "$fpc"):$PATH"
root=false
[ "$(id -u)" -eq 0 ] && root=true

# The cases' folders, under the system's temporary folder as it is now
# (each case sets its own TMPDIR).
base=$(realpath "$(mktemp -d)")
trap 'rm -rf "$base"' EXIT
failures=0
name=""
work=""
status=0

fail() {
  echo "FAIL [$name]: $*"
  failures=$((failures + 1))
}
skip() { echo "SKIP [$1]: $2"; }

# begin NAME: a fresh folder with a copy of the generator and its units, and
# a private temporary folder.
begin() {
  name=$1
  work=$(mktemp -d -p "$base")
  cp "$morvane" "$work/Morvane"
  cp -r "$(dirname "$morvane")/pascal" "$work/pascal"
  mkdir "$work/tmp"
  export TMPDIR="$work/tmp"
  cd "$work" || exit 2
}

# No live process started for the case (its folder on the command line),
# and nothing left in the temporary folder.
finish() {
  local left
  left=$(ps -eo stat=,args= | awk -v w="$work/" '$1 !~ /^Z/ && index($0, w) && !/awk/')
  [ -z "$left" ] || fail "processes left: $left"
  if [ -d "$work/tmp" ] && [ -n "$(ls -A "$work/tmp")" ]; then
    fail "left in the temporary folder: $(ls -A "$work/tmp")"
  fi
  cd / && rm -rf "$work"
}

# gen ARGS...: runs the generator (at most 120 seconds); $status, and
# standard error without CR in $work/err.
gen() {
  timeout 120 ./Morvane "$@" >"$work/out" 2>"$work/err.raw"
  status=$?
  [ "$status" -ne 124 ] || fail "timed out"
  tr -d '\r' <"$work/err.raw" >"$work/err"
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"; }
expect_stderr() {
  if ! diff -u <(printf '%b' "$1") "$work/err" >"$work/diff"; then
    fail "standard error differs (- expected, + actual):"$'\n'"$(cat -A "$work/diff")"
  fi
}

# A definition file of one class with `n` integer fields.
fields() {
  echo TBig
  for ((k = 1; k <= $1; k++)); do echo "  Ff$k:integer;$k"; done
}

# A compiler of our own: a script that does what its body says.
compiler() {
  printf '#!/bin/sh\n%s\n' "$1" >"$work/fakefpc"
  chmod +x "$work/fakefpc"
}

big_warning='Big.txt:1: warning: class TBig has 300 fields, and the compiler never finishes compiling its setter of all fields (a method of 255 or more parameters, unless a multiple of 256): split the class into a parent and a child of at most 254 fields each\n'

# --- The compiler's own limits ---------------------------------------------

# A class whose setter of all fields the compiler never finishes: warned.
begin "class of 300 fields warned"
fields 300 >Big.txt
gen Big.txt
expect_status 0
expect_stderr "$big_warning"
finish

# The time limit: the compiler ended, exit 2, nothing left.
begin "time limit"
fields 300 >Big.txt
start=$SECONDS
gen Big.txt --verify --fpc-timeout=3
[ $((SECONDS - start)) -le 30 ] || fail "took $((SECONDS - start)) seconds"
expect_status 2
expect_stderr "$big_warning"'Morvane: the compiler fpc did not finish within 3 seconds (--fpc-timeout) and was ended: the unit is not checked\n'
finish

begin "time limit not a number"
printf 'TA\n  Fa:integer;1\n' >Win.txt
gen Win.txt --verify --fpc-timeout=soon
expect_status 2
expect_stderr 'Morvane: option --fpc-timeout takes a whole number of seconds, 0 to 86400: see Morvane --help\n'
finish

# --- The run ended by a signal while the compiler works ----------------------

for signal in TERM INT HUP; do
  begin "SIG$signal while compiling"
  fields 300 >Big.txt
  # A job of a script starts with SIGINT ignored: the run gets it back.
  (trap - INT; exec ./Morvane Big.txt --verify --fpc-timeout=100) >/dev/null 2>&1 &
  pid=$!
  # Until the compiler runs (its folder is there).
  for ((i = 0; i < 100; i++)); do
    [ -n "$(ls -A tmp)" ] && break
    sleep 0.1
  done
  sleep 1
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  expect_status $((128 + $(kill -l "$signal")))
  sleep 0.5
  finish
done

# --- Exit 2 when the check cannot be made -------------------------------------

begin "compiler ended by a signal"
printf 'TA\n  Fa:integer;1\n' >Win.txt
compiler 'kill -SEGV $$'
gen Win.txt --verify --fpc="$work/fakefpc"
expect_status 2
expect_stderr "Morvane: the compiler $work/fakefpc was ended by signal 11: the unit is not checked\n"
finish

begin "assembler fails"
printf 'TA\n  Fa:integer;1\n' >Win.txt
mkdir tools && printf '#!/bin/sh\nexit 1\n' >tools/as && chmod +x tools/as
gen Win.txt --verify --fpc-option=-Aas "--fpc-option=-FD$work/tools"
expect_status 2
# The first unit assembled fails (the shipped one or the generated one).
grep -q ': error: Error while assembling exitcode 1$' err ||
  fail "no assembler error: $(cat err)"
tail -1 err | grep -qx 'Morvane: the compiler fpc failed (exit status 1) without refusing a line of the unit: the unit is not checked' ||
  fail "last line: $(tail -1 err)"
finish

if $root; then
  begin "temporary folder on a full disk"
  printf 'TA\n  Fa:integer;1\n' >Win.txt
  mkdir full
  if mount -t tmpfs -o size=64k,mode=1777 tmpfs full 2>/dev/null; then
    head -c 60000 /dev/zero >full/filler 2>/dev/null
    TMPDIR="$work/full" gen Win.txt --verify
    expect_status 2
    tail -1 err | grep -qx 'Morvane: the compiler fpc failed (exit status 1) without refusing a line of the unit: the unit is not checked' ||
      fail "last line: $(tail -1 err)"
    [ "$(ls -A full)" = filler ] || fail "left on the full disk: $(ls -A full)"
    umount full
  else
    skip "$name" "no tmpfs can be mounted here"
  fi
  finish
else
  skip "temporary folder on a full disk" "needs root to mount a small file system"
fi

# Whatever the compiler prints, the run's memory stays small.
begin "compiler that prints without end"
printf 'TA\n  Fa:integer;1\n' >Win.txt
compiler 'yes "Win.pas(2,1) Error: again" | head -c 200000000; head -c 50000000 /dev/zero; exit 1'
/usr/bin/time -o "$work/peak" -f '%M' ./Morvane Win.txt --verify --fpc="$work/fakefpc" >/dev/null 2>"$work/err.raw"
peak=$(tail -n1 "$work/peak")
grep -a -q 'more lines of the compiler' err.raw || fail "no line about the lines not shown"
[ "$(grep -a -c 'error: again' err.raw)" -eq 1000 ] || fail "not the first 1000 lines"
[ "${peak:-999999}" -le 65536 ] || fail "peak memory ${peak} KB"
rm -f err.raw
finish

# --- The folder the compiler runs in ----------------------------------------

# An fpc.cfg in the caller's folder is not read (it would define BREAK).
begin "fpc.cfg in the caller's folder"
printf 'TA\n  Fa:integer;{$IFDEF BREAK}x{$ENDIF}1\n' >Win.txt
printf -- '-dBREAK\n#INCLUDE /etc/fpc.cfg\n' >fpc.cfg
gen Win.txt --verify
expect_status 0
expect_stderr ''
finish

# TMPDIR: unset or empty is /tmp; missing, a file, or writable by others
# without the sticky bit is refused; with the sticky bit it is fine.
tmpdir_case() {
  begin "TMPDIR $1"
  printf 'TA\n  Fa:integer;1\n' >Win.txt
  mkdir open sticky && chmod 777 open && chmod 1777 sticky
  touch afile
  TMPDIR="$2" gen Win.txt --verify
  expect_status "$3"
  expect_stderr "$4"
  [ -z "$(find open sticky -mindepth 1)" ] || fail "left: $(find open sticky -mindepth 1)"
  ls -d ./morvane-verify-* >/dev/null 2>&1 && fail "a folder in the current folder"
  finish
}
tmpdir_case "empty" "" 0 ''
tmpdir_case "missing" /nonexistent/tmp 2 \
  'Win.pas: cannot create a temporary folder to compile it in: TMPDIR /nonexistent/tmp: No such file or directory\n'
tmpdir_case "a file" afile 2 \
  'Win.pas: cannot create a temporary folder to compile it in: TMPDIR afile: not a folder\n'
tmpdir_case "writable by others" open 2 \
  'Win.pas: cannot create a temporary folder to compile it in: TMPDIR open: others may write it and it has no sticky bit: refused\n'
tmpdir_case "sticky" sticky 0 ''

# The compiler swaps its folder for a link to another folder: the other
# folder's files stay.
begin "folder swapped for a link"
printf 'TA\n  Fa:integer;1\n' >Win.txt
mkdir victim && echo mine >victim/keep
compiler "d=\$(pwd); mv \"\$d\" \"\$d.moved\"; ln -s '$work/victim' \"\$d\"; touch \"\$d.moved/made\"; exit 0"
gen Win.txt --verify --fpc="$work/fakefpc"
expect_status 0
[ "$(cat victim/keep 2>/dev/null)" = mine ] || fail "the other folder's file is gone"
rm -rf tmp/*
finish

# Unit paths that read as an option or an options file.
for folder in -dir @dir; do
  begin "unit in $folder"
  mkdir -- "$folder"
  printf 'TA\n  Fa:integer;1\n' >"$folder/Win.txt"
  gen --verify -- "$folder/Win.txt"
  expect_status 0
  expect_stderr ''
  finish
done

# --- Every byte printed is safe --------------------------------------------

# run_escaped NAME FILE ARGS... -- EXPECTED: the file named FILE (bytes as
# printf %b) holds a class whose unit name is no identifier.
esc=$'\x1b[2J'
begin "control bytes in the file name"
printf 'TA\n  Fa:integer;1\n' >"W${esc}x.txt"
gen "W${esc}x.txt"
expect_status 0
expect_stderr 'W\\x1b[2Jx.txt:1: warning: the unit name "W\\x1b[2Jx" (the file'"'"'s name) is not a Pascal identifier: rename the file\n'
finish

begin "a file name that forges a line"
printf 'TA\n  Fa:integer;1\n' >$'W\nx.txt:9: error: forged.txt'
gen $'W\nx.txt:9: error: forged.txt'
expect_status 0
[ "$(wc -l <err)" -eq 1 ] || fail "more than one line: $(cat -A err)"
finish

begin "control bytes in the arguments after the input"
printf 'TA\n  Fa:integer;1\n' >Win.txt
gen Win.txt "a${esc}b" $'c\rd'
expect_status 0
expect_stderr 'Morvane: warning: arguments after the input file are ignored: a\\x1b[2Jb c\\rd\n'
finish

begin "control bytes in the --strict line"
printf 'TA\n  Fa:integer;1\n' >"W${esc}x.txt"
gen --strict "W${esc}x.txt"
expect_status 1
expect_stderr 'W\\x1b[2Jx.txt:1: warning: the unit name "W\\x1b[2Jx" (the file'"'"'s name) is not a Pascal identifier: rename the file\nW\\x1b[2Jx.txt: warnings are errors with --strict: no unit written\n'
finish

begin "control bytes in --verify's positions"
mkdir "d${esc}"
printf 'TA\n  Fa:integer;Nowhere\n' >"d${esc}/Win.txt"
gen --verify "d${esc}/Win.txt"
expect_status 1
expect_stderr 'd\\x1b[2J/Win.txt:2: warning: the initial value "Nowhere" of integer field Fa names Nowhere, which is not declared there: write a number, or declare Nowhere in the companion .const file\nd\\x1b[2J/Win.txt:2: error: Identifier not found "Nowhere" (d\\x1b[2J/Win.pas:34:9)\n'
finish

begin "control bytes in the compiler's text"
printf 'TA\n  Fa:integer;1\n' >Win.txt
printf 'const\n  Margin = 1;\n{$ERROR \x1b[2Jcleared}\n' >Win.const
gen --verify Win.txt
expect_status 1
expect_stderr 'Win.const:3: note: the companion file has conditional or other compiler directives, whose declarations the checks do not judge (--verify checks it)\nWin.const:3: error: User defined: \\x1b[2Jcleared (Win.pas:32:2)\n'
finish

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "PASSED"
