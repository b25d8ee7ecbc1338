#!/usr/bin/env bash
# One row of proof_cases.txt: the generator runs on the row's definition
# text, its warnings must be exactly the row's, and then Free Pascal judges
# the unit: written without a warning, it must compile; written with one,
# it must not (unless the row says that the warning is not about the unit).
#
#   proof_case.sh --fpc FPC --generator MORVANE --table FILE --case NAME
#                 --work DIR --unit-dir DIR
#
# A row of the table:
#   [name]              letters, digits and _; starts the row
#   def: TEXT           the definition file (escapes below); required
#   file: NAME          its name without ".txt", and so the unit's name
#                       (default: defs)
#   const: TEXT         a companion file beside it
#   set: KEY=VALUE      a line of the generator's settings (repeatable)
#   arg: WORD           an argument after the input (repeatable)
#   warn: LINE          one expected line on standard error (repeatable);
#                       the input is "defs.txt" (or the file key's), the settings file
#                       "Morvane.ini"
#   exit: N             the expected exit status (default 0); a run that
#                       fails writes no unit, and nothing is compiled
#   compiles: yes|no|hangs
#                       the compiler's verdict when it is not what the
#                       warnings say (a warning about the command line, a
#                       value that the unit compiles with but stores cut);
#                       hangs: it must not finish within $hang_seconds
#                       seconds (a compile that does not stop)
#   fpc-warns: TEXT     text that the compiler's output must hold (its own
#                       warning that a constant is cut) (repeatable)
#   fields: N           N fields "FfK:integer;K" (K = 1..N) after the def
#                       text, for a class of many fields
# Escapes in def and const: \n line feed, \r carriage return, \t tab,
# \\ backslash, \xHH any byte.
#
# Exit codes: 0 passed, 1 failed, 77 skipped (no fpc, or no generator).
set -u

fpc=""
generator=""
table=""
case_name=""
work=""
unit_dirs=()

while [ $# -gt 0 ]; do
  case "$1" in
    --fpc) fpc="$2"; shift 2 ;;
    --generator) generator="$2"; shift 2 ;;
    --no-generator) generator=""; shift ;;
    --table) table="$2"; shift 2 ;;
    --case) case_name="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --unit-dir) unit_dirs+=("$2"); shift 2 ;;
    *) echo "proof_case.sh: unknown argument: $1" >&2; exit 1 ;;
  esac
done

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ -z "$fpc" ] || [ ! -x "$fpc" ]; then
  echo "SKIPPED: the Free Pascal compiler (fpc) was not found; install fp-compiler and fp-units-fcl"
  exit 77
fi
if [ -z "$generator" ]; then
  echo "SKIPPED: the generator target Morvane is not part of this build"
  exit 77
fi
[ -x "$generator" ] || fail "generator not found or not executable: $generator"
[ -f "$table" ] || fail "no table $table"
[ -n "$case_name" ] || fail "--case is required"
[ -n "$work" ] || fail "--work is required"

# The row: every line after "[name]" up to the next "[" line.
row="$(awk -v head="[$case_name]" '
  $0 == head { inside = 1; found = 1; next }
  /^\[/ { inside = 0 }
  inside && !/^#/ && NF { print }
  END { if (!found) exit 3 }' "$table")" || fail "no row [$case_name] in $table"

def=""
has_def=0
const_text=""
has_const=0
settings=()
args=()
expected=()
expected_exit=0
compiles=""
fpc_warns=()
fields=0
input="defs"
# A compile that has not finished after this long does not stop; every
# other compile must finish within compile_seconds.
hang_seconds=20
compile_seconds=600
while IFS= read -r line; do
  key="${line%%:*}"
  value="${line#*: }"
  [ "$value" = "$line" ] && value=""
  case "$key" in
    def) def="$value"; has_def=1 ;;
    const) const_text="$value"; has_const=1 ;;
    set) settings+=("$value") ;;
    arg) args+=("$value") ;;
    warn) expected+=("$value") ;;
    exit) expected_exit="$value" ;;
    compiles) compiles="$value" ;;
    fpc-warns) fpc_warns+=("$value") ;;
    file) input="$value" ;;
    fields) fields="$value" ;;
    *) fail "row [$case_name]: unknown key in: $line" ;;
  esac
done <<< "$row"
[ "$has_def" = 1 ] || fail "row [$case_name] has no def"
if [ -z "$compiles" ]; then
  if [ "${#expected[@]}" -eq 0 ]; then compiles=yes; else compiles=no; fi
fi

rm -rf "$work" || fail "cannot empty $work"
mkdir -p "$work/gen" "$work/out" || fail "cannot create $work"
work="$(cd "$work" && pwd)"
gen="$work/gen"

cp "$generator" "$gen/Morvane" || fail "cannot copy the generator"
if [ "${#settings[@]}" -gt 0 ]; then
  {
    printf '[Morvane]\r\n'
    for line in "${settings[@]}"; do
      printf '%s\r\n' "$line"
    done
  } > "$gen/Morvane.ini"
fi
{
  printf '%b' "$def"
  for ((k = 1; k <= fields; k++)); do printf '  Ff%d:integer;%d\n' "$k" "$k"; done
} > "$gen/$input.txt"
if [ "$has_const" = 1 ]; then
  printf '%b' "$const_text" > "$gen/$input.const"
fi

echo "== $input.txt"
od -c "$gen/$input.txt" | sed 's/^/   /'
echo "== Morvane $input.txt ${args[*]+"${args[*]}"}"
(cd "$gen" && ./Morvane "$input.txt" "${args[@]+"${args[@]}"}") > "$work/stdout.txt" 2> "$work/stderr.txt"
status=$?
# Standard error as the row writes it: without CR, paths in the scratch
# directory relative to it.
tr -d '\r' < "$work/stderr.txt" | sed "s|$gen/||g" > "$work/warnings.txt"
cat "$work/warnings.txt"
printf '%s\n' "${expected[@]+"${expected[@]}"}" | sed '/^$/d' > "$work/expected.txt"
if ! diff -u "$work/expected.txt" "$work/warnings.txt"; then
  fail "standard error differs from the row's warn lines (- expected, + actual)"
fi
[ "$status" -eq "$expected_exit" ] || fail "the generator exited with $status, not $expected_exit"

if [ "$status" -ne 0 ]; then
  [ ! -e "$gen/$input.pas" ] || fail "a failed run wrote $input.pas"
  echo "PASSED (no unit written)"
  exit 0
fi
[ -s "$gen/$input.pas" ] || fail "the generator wrote no unit"

search=()
for dir in "${unit_dirs[@]+"${unit_dirs[@]}"}"; do
  search+=("-Fu$dir")
done
echo "== fpc -Mdelphi defs.pas"
limit=$compile_seconds
[ "$compiles" = hangs ] && limit=$hang_seconds
(cd "$work" && timeout -s KILL "$limit" "$fpc" -Mdelphi -vewn "${search[@]+"${search[@]}"}" \
  "-FU$work/out" "-FE$work/out" "$gen/$input.pas") > "$work/compile.log" 2>&1
compiled=$?
if [ "$compiles" = hangs ]; then
  [ "$compiled" -eq 137 ] || fail "the compiler finished (status $compiled) within $limit seconds"
  echo "PASSED (the compiler did not finish within $limit seconds, as warned)"
  exit 0
fi
[ "$compiled" -ne 137 ] || fail "the compiler did not finish within $limit seconds"
grep -E 'Error|Fatal' "$work/compile.log" | head -5
if [ "$compiles" = yes ] && [ "$compiled" -ne 0 ]; then
  echo "== defs.pas"
  cat -n "$gen/$input.pas" | tr -d '\r'
  cat "$work/compile.log"
  fail "the unit was written without a warning about it, but does not compile"
fi
if [ "$compiles" = no ] && [ "$compiled" -eq 0 ]; then
  fail "the generator warned, but the unit compiles (a false alarm)"
fi
for text in "${fpc_warns[@]+"${fpc_warns[@]}"}"; do
  if ! grep -qF -- "$text" "$work/compile.log"; then
    cat "$work/compile.log"
    fail "the compiler did not say: $text"
  fi
  echo "fpc says: $(grep -F -- "$text" "$work/compile.log" | head -1)"
done
if [ "$compiled" -eq 0 ]; then
  echo "PASSED (compiles)"
else
  echo "PASSED (does not compile, as warned)"
fi
exit 0
