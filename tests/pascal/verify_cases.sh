#!/usr/bin/env bash
# Morvane --verify end to end: the generator compiles what it wrote with
# Free Pascal and reports each compiler error at the line of the definition
# or companion file that made the offending unit line.  Cases: an error from
# a value, from a companion declaration, from a companion syntax error, a
# clean unit, no compiler at all, no temporary folder; nothing is left in
# the temporary folder.
#
#   verify_cases.sh --fpc FPC --generator MORVANE --work DIR
#
# Exit codes: 0 passed, 1 failed, 77 skipped (no fpc, or no generator).
set -u

fpc=""
generator=""
work=""
while [ $# -gt 0 ]; do
  case "$1" in
    --fpc) fpc="$2"; shift 2 ;;
    --generator) generator="$2"; shift 2 ;;
    --no-generator) generator=""; shift ;;
    --work) work="$2"; shift 2 ;;
    *) echo "verify_cases.sh: unknown argument: $1" >&2; exit 1 ;;
  esac
done
if [ -z "$fpc" ] || [ ! -x "$fpc" ]; then
  echo "SKIPPED: the Free Pascal compiler (fpc) was not found"
  exit 77
fi
if [ -z "$generator" ]; then
  echo "SKIPPED: the generator target Morvane is not part of this build"
  exit 77
fi

failures=0
fail() {
  echo "FAIL [$case_name]: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$work" && mkdir -p "$work/tmp" || exit 1
work="$(cd "$work" && pwd)"
# The generator with its Pascal units beside it, as built.
cp "$generator" "$work/Morvane" || exit 1
cp -r "$(dirname "$generator")/pascal" "$work/pascal" || exit 1
export TMPDIR="$work/tmp"
export PATH="$(dirname "$fpc"):$PATH"

# run NAME DEF CONST EXPECTED_STATUS EXPECTED_STDERR [ARGS...]
run() {
  case_name=$1
  local def=$2 const=$3 status=$4 expected=$5
  shift 5
  printf '%b' "$def" >"$work/$case_name.txt"
  [ -n "$const" ] && printf '%b' "$const" >"$work/$case_name.const"
  (cd "$work" && ./Morvane "$case_name.txt" --verify "$@") >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "exit status $got, not $status"
  if ! diff -u <(printf '%b' "$expected") <(tr -d '\r' <"$work/err"); then
    fail "standard error differs (- expected, + actual)"
  fi
  [ -s "$work/out" ] && fail "standard output is not empty"
  [ -f "$work/$case_name.pas" ] || fail "the unit was not written"
  [ -z "$(ls -A "$work/tmp")" ] || fail "left in the temporary folder: $(ls -A "$work/tmp")"
  ls "$work" | grep -Eq '\.(o|ppu)$' && fail "compiled files left beside the unit"
}

# A value of the wrong type that only the compiler can tell (the companion
# declares the name): both places of the value point at its line.
run Value 'TWindow\n  FLeft:integer;Title\n  FTop:integer;10\nTIniter(TWindow)\n' \
  "const\n  Title = 'Main';\n" 1 \
  'Value.txt:2: error: Incompatible types: got "Constant String" expected "LongInt" (Value.pas:73:12)\nValue.txt:2: error: Incompatible type for arg no. 3: Got "Constant String", expected "LongInt" (Value.pas:225:66)\n'

# A companion declaration that clashes with a class variable: warned, and
# the compiler's error at the companion's line.
run Clash 'TWindow\n  FLeft:integer;1\n' 'const\n  Margin = 8;\nvar\n  OWindow: Integer;\n' 1 \
  'Clash.const:4: warning: OWindow is also the variable of class TWindow (line 1 of the definition file): rename one\nClash.const:4: error: Duplicate identifier "OWindow" (Clash.pas:33:10)\n'

# A syntax error in the companion file: at its line, and what it leaves open
# at the end of the companion.
run Syntax 'TWindow\n  FLeft:integer;Margin\n' 'const\n  Margin = 8 +;\n' 1 \
  'Syntax.const:2: error: Illegal expression (Syntax.pas:31:15)\nSyntax.const:2: error: Illegal expression (Syntax.pas:33:1)\nSyntax.const:2: error: Syntax error, ";" expected but "IMPLEMENTATION" found (Syntax.pas:33:1)\n'

# A clean unit: nothing to say.
run Clean 'TWindow\n  FLeft:integer;100\n  FTitle:string;Main\nTIniter(TWindow)\n' '' 0 ''

# Options reach the compiler (a define that makes the unit fail).
run Option 'TWindow\n  FLeft:integer;{$IFDEF BREAK}x{$ENDIF}1\n' '' 1 \
  'Option.txt:2: error: Identifier not found "x" (Option.pas:34:26)\nOption.txt:2: error: Syntax error, ";" expected but "ordinal const" found (Option.pas:34:35)\n' \
  --fpc-option=-dBREAK

# No compiler: one line, exit status 2, the unit written.
run Missing 'TWindow\n  FLeft:integer;1\n' '' 2 \
  'Morvane: cannot run the compiler /nonexistent/fpc: not found\n' --fpc=/nonexistent/fpc

# No temporary folder can be made: one line, exit status 2 (the check could
# not run; 1 is the compiler's refusal), the unit written.  A folder where
# nothing can be made: a read-only one, or /proc when permissions do not hold.
mkdir -p "$work/closed" && chmod 555 "$work/closed"
closed=""
if ! mktemp -d -p "$work/closed" >/dev/null 2>&1; then
  closed="$work/closed"
elif [ -d /proc ] && ! mktemp -d -p /proc >/dev/null 2>&1; then
  closed=/proc
fi
if [ -n "$closed" ]; then
  TMPDIR="$closed" run NoTemp 'TWindow\n  FLeft:integer;1\n' '' 2 \
    'NoTemp.pas: cannot create a temporary folder to compile it in\n'
else
  echo "note: no folder where nothing can be made; the case without a temporary folder is left out"
fi
chmod 755 "$work/closed"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "PASSED"
