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

# A value of the wrong type (the companion declares the name): the checker
# warns, and both places of the value in the compiler's errors point at its line.
run Value 'TWindow\n  FLeft:integer;Title\n  FTop:integer;10\nTIniter(TWindow)\n' \
  "const\n  Title = 'Main';\n" 1 \
  'Value.txt:2: warning: the initial value "Title" of integer field FLeft names Title, which is a text, not a whole number: write a whole number\nValue.txt:2: error: Incompatible types: got "Constant String" expected "LongInt" (Value.pas:73:12)\nValue.txt:2: error: Incompatible type for arg no. 3: Got "Constant String", expected "LongInt" (Value.pas:225:66)\n'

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

# No temporary folder can be made (TMPDIR is a file): one line, exit status
# 2 (the check could not run; 1 is the compiler's refusal), the unit
# written.
touch "$work/afile"
TMPDIR="$work/afile" run NoTemp 'TWindow\n  FLeft:integer;1\n' '' 2 \
  "NoTemp.pas: cannot create a temporary folder to compile it in: TMPDIR $work/afile: not a folder\n"

# The same two for a Japanese reader: every word of ours in Japanese, the
# paths as they are.
LC_ALL=ja_JP.UTF-8 run MissingJa 'TWindow\n  FLeft:integer;1\n' '' 2 \
  'Morvane: コンパイラ /nonexistent/fpc を実行できない: 見つからない\n' --fpc=/nonexistent/fpc
LC_ALL=ja_JP.UTF-8 TMPDIR="$work/afile" run NoTempJa 'TWindow\n  FLeft:integer;1\n' '' 2 \
  "NoTempJa.pas: コンパイルに使う一時フォルダを作れない: TMPDIR $work/afile: フォルダではない\n"

# A unit named after a reserved word: the compiler's error at the unit line
# goes to the definition file, whose name is the unit's.
run File 'TWindow\n  FLeft:integer;1\n' '' 1 \
  'File.txt:1: warning: the unit name "File" (the file'"'"'s name) is a reserved word: rename the file\nFile.txt:1: error: Syntax error, "identifier" expected but "FILE" found (File.pas:1:6)\n'

# A comment or a condition that the companion leaves open: the compiler
# stops at the end of the unit, reported where it opened.
run OpenComment 'TWindow\n  FLeft:integer;Margin\n' 'const\n  Margin = 8;\n  { the margin\n  Gap = 2;\n' 1 \
  'OpenComment.const:3: warning: the comment opened here with "{" is not closed in the companion file, so it hides the rest of the unit: close it with "}"\nOpenComment.const:3: error: Unexpected end of file (OpenComment.pas:80)\n'
run OpenStarComment 'TWindow\n  FLeft:integer;1\n' 'const\n  (* one *) Margin = 8;\n  (* two }\n' 1 \
  'OpenStarComment.const:3: warning: the comment opened here with "(*" is not closed in the companion file, so it hides the rest of the unit: close it with "*)"\nOpenStarComment.const:3: error: Unexpected end of file (OpenStarComment.pas:79)\n'
run OpenIfdef 'TWindow\n  FLeft:integer;1\n' 'const\n  Margin = 8;\n{$IFDEF WIDE}\n  Gap = 2;\n' 1 \
  'OpenIfdef.const:3: note: the companion file has conditional or other compiler directives, whose declarations the checks do not judge (--verify checks it)\nOpenIfdef.const:3: warning: the condition "IFDEF WIDE" opened here is not closed in the companion file, and the unit cannot close it: add $ENDIF in braces\nOpenIfdef.const:3: error: $ENDIF expected for $IFDEF WIDE defined in OpenIfdef.pas line 32 (OpenIfdef.pas:80)\nOpenIfdef.const:3: error: Unexpected end of file (OpenIfdef.pas:80)\n'

# A value that the compiler accepts but cuts: its warnings at the
# definition line, and the unit is accepted.
run Cut 'TWindow\n  FSize:byte;300\nTIniter(TWindow)\n' '' 0 \
  'Cut.txt:2: warning: the initial value "300" of byte field FSize is 300, outside the range of byte (0 to 255): the field would hold another value; write a value in the range, or cast it (byte(...))\nCut.txt:2: warning: range check error while evaluating constants (300 must be between 0 and 255) (Cut.pas:65:12)\nCut.txt:2: warning: range check error while evaluating constants (300 must be between 0 and 255) (Cut.pas:199:61)\n'

# Warnings made errors (-Sew): the refusal shows the compiler's own text.
run WarningsAreErrors 'TWindow\n  FSize:byte;300\n' '' 1 \
  'WarningsAreErrors.txt:2: warning: the initial value "300" of byte field FSize is 300, outside the range of byte (0 to 255): the field would hold another value; write a value in the range, or cast it (byte(...))\nWarningsAreErrors.txt:2: warning: range check error while evaluating constants (300 must be between 0 and 255) (WarningsAreErrors.pas:34:12)\nWarningsAreErrors.pas:75: error: There were 1 errors compiling module, stopping\n' \
  --fpc-option=-Sew

# A warning of ours that the compiler contradicts (it accepts the unit) is
# not shown; without --verify it is.
run Accepted 'TWindow\n  FLeft:integer;8 >> 1\n' '' 0 ''

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "PASSED"
