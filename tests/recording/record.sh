#!/usr/bin/env bash
# The recording: what the generator makes of a fixed set of inputs (the test
# fixtures, the example, the proof rows, the fuzz corpus and small benchmark
# files), each run in a folder of its own with a private copy of the
# generator.  For every run it keeps the exit status, standard output,
# standard error and every file the run wrote or changed (the unit, the
# settings file), whole and byte for byte, one file per run in expected/.
#
#   tests/recording/record.sh --generator EXE --write   # record anew
#   tests/recording/record.sh --generator EXE --check   # compare (the CTest test)
#
# Record anew only when an output is meant to change, and look at the diff of
# expected/ before committing it.  The runs see no environment but PATH and
# LC_ALL=ja_JP.UTF-8 (Japanese console texts in UTF-8; build.sh makes the
# locale: localedef -f UTF-8 -i ja_JP ja_JP.UTF-8).
#
# Exit codes: 0 same (or written), 1 different, 77 skipped (no locale, no
# python3 for the benchmark's files).
set -u

LOCALE=ja_JP.UTF-8
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
EXPECTED="$HERE/expected"

generator=""
mode=""
while [ $# -gt 0 ]; do
  case "$1" in
    --generator) generator="$2"; shift 2 ;;
    --write) mode=write; shift ;;
    --check) mode=check; shift ;;
    *) echo "record.sh: unknown argument: $1" >&2; exit 1 ;;
  esac
done
[ -n "$mode" ] || { echo "record.sh: --write or --check" >&2; exit 1; }
[ -x "$generator" ] || { echo "record.sh: no generator: $generator" >&2; exit 1; }
generator="$(cd "$(dirname "$generator")" && pwd)/$(basename "$generator")"
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "SKIPPED: no $LOCALE locale (localedef -f UTF-8 -i ja_JP $LOCALE)"
  exit 77
fi
command -v python3 >/dev/null || { echo "SKIPPED: python3 writes the benchmark's files"; exit 77; }

# Beside the generator, so that its copies can be hard links.
scratch="$(mktemp -d "$(dirname "$generator")/recording.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
out="$scratch/out"
mkdir -p "$out"

# Prepares the folder of the run NAME: a copy of the generator; the caller
# then puts the input (and settings) into $gen.
new_case() {
  case_name="$1"
  gen="$scratch/run/$case_name"
  mkdir -p "$gen"
  ln "$generator" "$gen/Morvane" 2>/dev/null || cp "$generator" "$gen/Morvane"
}

# One block of the record: its label, its size in bytes, the bytes, a line end.
block() {
  printf '== %s %d\n' "$1" "$(wc -c < "$2")"
  cat "$2"
  printf '\n'
}

# Runs the generator in $gen on INPUT ARGS... and records the run.
run_case() {
  local listing before status f
  (cd "$gen" && find . -maxdepth 1 -type f ! -name Morvane -exec md5sum {} + | LC_ALL=C sort -k2) \
    > "$scratch/before"
  (cd "$gen" && env -i PATH="$PATH" LC_ALL="$LOCALE" ./Morvane "$@") \
    > "$scratch/stdout.raw" 2> "$scratch/stderr.raw"
  status=$?
  # The run's folder is a different one every time.
  for f in stdout stderr; do
    LC_ALL=C sed "s|$gen|<dir>|g" "$scratch/$f.raw" > "$scratch/$f"
  done
  {
    printf 'args:'
    printf ' %s' "$@"
    printf '\nexit %d\n' "$status"
    block stdout "$scratch/stdout"
    block stderr "$scratch/stderr"
    (cd "$gen" && find . -maxdepth 1 -type f ! -name Morvane -exec md5sum {} + | LC_ALL=C sort -k2) \
      > "$scratch/after"
    while read -r sum f; do
      grep -qxF "$sum  $f" "$scratch/before" || block "file ${f#./}" "$gen/$f"
    done < "$scratch/after"
    while read -r sum f; do
      grep -q "  $f\$" "$scratch/after" || printf '== removed %s\n' "${f#./}"
    done < "$scratch/before"
  } > "$out/$case_name.rec"
  rm -rf "$gen"
}

# --- The fixtures and the example: default settings ------------------------
for def in "$ROOT"/tests/fixtures/defs/*.txt "$ROOT"/tests/pascal/defs/*.txt "$ROOT"/examples/Sample.txt; do
  rel="${def#"$ROOT"/}"
  name="${rel//\//_}"
  new_case "fixture.${name%.txt}"
  cp "$def" "$gen/"
  base="$(basename "$def" .txt)"
  [ -f "${def%.txt}.const" ] && cp "${def%.txt}.const" "$gen/"
  run_case "$base.txt"
done

# --- The proof rows (tests/pascal/proof_cases.txt, read as proof_case.sh does)
table="$ROOT/tests/pascal/proof_cases.txt"
for row_name in $(sed -n 's/^\[\([A-Za-z0-9_]*\)\]$/\1/p' "$table"); do
  row="$(awk -v head="[$row_name]" '
    $0 == head { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && !/^#/ && NF { print }' "$table")"
  def="" const_text="" has_const=0 input=defs
  settings=() args=()
  while IFS= read -r line; do
    key="${line%%:*}"
    value="${line#*: }"
    [ "$value" = "$line" ] && value=""
    case "$key" in
      def) def="$value" ;;
      const) const_text="$value"; has_const=1 ;;
      set) settings+=("$value") ;;
      arg) args+=("$value") ;;
      file) input="$value" ;;
    esac
  done <<< "$row"
  new_case "proof.$row_name"
  if [ "${#settings[@]}" -gt 0 ]; then
    { printf '[Morvane]\r\n'; printf '%s\r\n' "${settings[@]}"; } > "$gen/Morvane.ini"
  fi
  printf '%b' "$def" > "$gen/$input.txt"
  [ "$has_const" = 1 ] && printf '%b' "$const_text" > "$gen/$input.const"
  run_case "$input.txt" "${args[@]+"${args[@]}"}"
done

# --- The fuzz corpus of the definitions: its settings bytes as a settings
# file (Tab as a signed byte, then the string settings, each a length byte
# and its bytes, 255 for the default), the rest as the definition file.
keys=(UseUnit cTIniter cCheck cAll cSelf cFileName cSection cIniRead cIniWrite cInitial cTIniFileMine cSuper)
for input in "$ROOT"/fuzz/corpus/definitions/*; do
  new_case "fuzz.$(basename "$input")"
  mapfile -t bytes < <(od -An -tu1 -v "$input" | tr -s ' ' '\n' | sed '/^$/d')
  pos=0
  byte() {
    if [ "$pos" -lt "${#bytes[@]}" ]; then value="${bytes[$pos]}"; pos=$((pos + 1)); else value=0; fi
  }
  byte
  tab=$((value >= 128 ? value - 256 : value))
  {
    printf '[Morvane]\r\nTab=%d\r\n' "$tab"
    for key in "${keys[@]}"; do
      byte
      [ "$value" = 255 ] && continue
      printf '%s=' "$key"
      tail -c +$((pos + 1)) "$input" | head -c "$value"
      pos=$((pos + value))
      [ "$pos" -le "${#bytes[@]}" ] || pos="${#bytes[@]}"
      printf '\r\n'
    done
  } > "$gen/Morvane.ini"
  tail -c +$((pos + 1)) "$input" > "$gen/Fuzz.txt"
  run_case Fuzz.txt
done

# --- Small files of the benchmark -------------------------------------------
new_case bench.defs_300
python3 "$ROOT/bench/make_defs.py" 300 "$gen/Bench.txt"
run_case Bench.txt
for kind in chain_redeclare typeword_classes chain mistakes comment_values named_values; do
  new_case "bench.$kind"
  python3 "$ROOT/bench/make_adversarial.py" "$kind" 40 "$gen/Bench.txt"
  run_case Bench.txt
done

if [ "$mode" = write ]; then
  rm -rf "$EXPECTED"
  mkdir -p "$EXPECTED"
  cp "$out"/*.rec "$EXPECTED/"
  echo "recorded $(ls "$out" | wc -l) runs in $EXPECTED"
  exit 0
fi
if diff -r "$EXPECTED" "$out" > "$scratch/diff"; then
  echo "$(ls "$out" | wc -l) runs, every output as recorded"
  exit 0
fi
head -c 20000 "$scratch/diff"
echo "FAIL: outputs differ from the recording (< recorded, > now)"
exit 1
