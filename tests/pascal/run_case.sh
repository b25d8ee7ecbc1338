#!/usr/bin/env bash
# One Pascal test case: optionally generate a unit with the Morvane generator,
# compile a test program with Free Pascal, run it and compare its printout
# with an expected file.
#
#   run_case.sh --fpc FPC --work DIR --program PROG.pas [options]
#
#   --fpc PATH          the Free Pascal compiler; empty or missing: skip (77)
#   --work DIR          scratch directory, emptied first
#   --program FILE      the test program (compiled in DIR/out)
#   --unit-dir DIR      a directory of Pascal units for -Fu (repeatable)
#   --generator PATH    the Morvane executable; needed with --defs
#   --no-generator      this build has no generator: a case with --defs skips
#   --defs FILE         definition file: copied into DIR/gen and generated
#   --const FILE        companion declarations, copied beside the definition
#                       file under the name the generator looks for
#   --setting KEY=VALUE a line of the generator's settings file (repeatable);
#                       without any, the generator runs on its defaults
#   --expected FILE     compare the program's standard output with this file;
#                       without it the case only compiles and runs the program
#   --fpc-option OPT    an extra compiler option (repeatable)
#   --program-arg ARG   an argument of the test program (repeatable)
#   --install BUILD_DIR --installed-units REL...
#                       first install the component "pascal" of that build
#                       tree into DIR/prefix with CMAKE, and compile against
#                       DIR/prefix/REL (repeatable) instead of the source tree
#   --cmake PATH        the cmake executable for --install
#
# Exit codes: 0 passed, 1 failed, 77 skipped (the tool that is needed is not
# there).
set -u

fpc=""
work=""
program=""
generator=""
no_generator=0
defs=""
const_file=""
expected=""
unit_dirs=()
settings=()
fpc_options=()
program_args=()
install_build=""
installed_units=()
cmake="cmake"

while [ $# -gt 0 ]; do
  case "$1" in
    --fpc) fpc="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --program) program="$2"; shift 2 ;;
    --unit-dir) unit_dirs+=("$2"); shift 2 ;;
    --generator) generator="$2"; shift 2 ;;
    --no-generator) no_generator=1; shift ;;
    --defs) defs="$2"; shift 2 ;;
    --const) const_file="$2"; shift 2 ;;
    --setting) settings+=("$2"); shift 2 ;;
    --expected) expected="$2"; shift 2 ;;
    --fpc-option) fpc_options+=("$2"); shift 2 ;;
    --program-arg) program_args+=("$2"); shift 2 ;;
    --install) install_build="$2"; shift 2 ;;
    --installed-units) installed_units+=("$2"); shift 2 ;;
    --cmake) cmake="$2"; shift 2 ;;
    *) echo "run_case.sh: unknown argument: $1" >&2; exit 1 ;;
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
[ -n "$work" ] || fail "--work is required"
[ -n "$program" ] || fail "--program is required"
[ -f "$program" ] || fail "no test program $program"
if [ -n "$defs" ]; then
  if [ "$no_generator" = 1 ]; then
    echo "SKIPPED: the generator target Morvane is not part of this build"
    exit 77
  fi
  [ -x "$generator" ] || fail "generator not found or not executable: $generator (build the target Morvane first)"
  [ -f "$defs" ] || fail "no definition file $defs"
fi

rm -rf "$work" || fail "cannot empty $work"
mkdir -p "$work/gen" "$work/out" || fail "cannot create $work"
work="$(cd "$work" && pwd)"

search=()
for dir in "${unit_dirs[@]+"${unit_dirs[@]}"}"; do
  search+=("-Fu$dir")
done

if [ -n "$install_build" ]; then
  echo "== installing the component pascal into $work/prefix"
  "$cmake" --install "$install_build" --component pascal --prefix "$work/prefix" \
    || fail "cmake --install failed"
  for dir in "${installed_units[@]}"; do
    [ -d "$work/prefix/$dir" ] || fail "nothing installed in $dir"
    ls "$work/prefix/$dir"
    search+=("-Fu$work/prefix/$dir")
  done
fi

if [ -n "$defs" ]; then
  # The generator reads its settings from Morvane.ini beside its executable,
  # so it runs as a copy of its own in the scratch directory.
  cp "$generator" "$work/gen/Morvane" || fail "cannot copy the generator"
  if [ "${#settings[@]}" -gt 0 ]; then
    {
      printf '[Morvane]\r\n'
      for line in "${settings[@]}"; do
        printf '%s\r\n' "$line"
      done
    } > "$work/gen/Morvane.ini"
  fi
  defs_copy="$work/gen/$(basename "$defs")"
  cp "$defs" "$defs_copy" || fail "cannot copy $defs"
  stem="${defs_copy%.*}"
  if [ -n "$const_file" ]; then
    cp "$const_file" "$stem.const" || fail "cannot copy $const_file"
  fi
  echo "== generating $(basename "$stem").pas from $(basename "$defs")"
  "$work/gen/Morvane" "$defs_copy" > "$work/generator.log" 2>&1
  status=$?
  cat "$work/generator.log"
  [ "$status" -eq 0 ] || fail "the generator exited with $status"
  [ -s "$stem.pas" ] || fail "the generator wrote no unit $stem.pas"
  search+=("-Fu$work/gen")
fi

cp "$program" "$work/" || fail "cannot copy $program"
name="$(basename "$program" .pas)"
echo "== compiling $name.pas"
(cd "$work" && "$fpc" -Mdelphi -Sa -vewn \
  "${fpc_options[@]+"${fpc_options[@]}"}" \
  "${search[@]+"${search[@]}"}" \
  "-FU$work/out" "-FE$work/out" "$name.pas") > "$work/compile.log" 2>&1
status=$?
cat "$work/compile.log"
[ "$status" -eq 0 ] || fail "fpc exited with $status"
[ -x "$work/out/$name" ] || fail "fpc produced no program $work/out/$name"

echo "== running $name"
(cd "$work" && "$work/out/$name" "${program_args[@]+"${program_args[@]}"}") > "$work/actual.txt" 2> "$work/stderr.txt"
status=$?
cat "$work/stderr.txt" >&2
[ "$status" -eq 0 ] || { cat "$work/actual.txt"; fail "$name exited with $status"; }

if [ -n "$expected" ]; then
  if ! diff -u "$expected" "$work/actual.txt"; then
    fail "the printout of $name differs from $(basename "$expected") (- expected, + actual)"
  fi
  echo "== printout matches $(basename "$expected")"
fi
echo "PASSED"
exit 0
