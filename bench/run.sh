#!/usr/bin/env bash
# Generator benchmark: writes definition files of 1k, 10k and 100k fields,
# runs the generator on each and compares its wall time with the time `cp`
# takes to copy the unit it wrote (the I/O floor), in the same run.  Then
# files shaped to make the checks work hard (make_adversarial.py), each at
# two sizes ten times apart, timed in turn: the larger may cost at most 11
# times as much.
#
#   bench/run.sh                 # from anywhere
#
# Environment:
#   RUNS=5                  timed runs per measurement; the best one counts
#   SIZES="1000 10000 100000"  field counts, smallest first
#   MORVANE=path            time this executable instead of building one
#   BUILD_DIR=dir           where to build (default: build-bench/ in the tree)
#   COMPARE_WITH=path       also run this (say, an older) executable on every
#                           input and fail unless its unit and its standard
#                           error are byte-identical (the hard files: at
#                           their smaller size)
#   ADVERSARIAL="chain_redeclare:10000 typeword_classes:10000 chain:100000
#                mistakes:100000 comment_values:10000 named_values:10000
#                accessor_chain:10000 case_chain:10000 malformed:1000000
#                companion:100000"
#                           hard files, KIND:SMALLER_COUNT (empty: none)
#   KEEP=1                  keep the scratch folder (inputs and outputs)
#
# Exits non-zero only when something fails to run; a missed goal is reported
# by a "goal missed" line.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RUNS=${RUNS:-5}
SIZES=${SIZES:-"1000 10000 100000"}
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
# Goals: at the largest size at most this many times the cp floor; from one
# size to the next, the time may grow at most 1.1 times as much as the
# number of fields.
GOAL_RATIO=3
GOAL_SCALING_SLACK=1.1
ADVERSARIAL=${ADVERSARIAL-"chain_redeclare:10000 typeword_classes:10000 chain:100000 mistakes:100000 comment_values:10000 named_values:10000 accessor_chain:10000 case_chain:10000 malformed:1000000 companion:100000"}

die() {
  echo "bench: $*" >&2
  exit 1
}

command -v python3 >/dev/null || die "python3 is needed to write the definition files"
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || die "RUNS must be a positive whole number"

# --- The executable ---------------------------------------------------------

if [[ -n ${MORVANE:-} ]]; then
  EXE=$MORVANE
else
  if [[ ! -f $BUILD_DIR/CMakeCache.txt ]]; then
    echo "Configuring a Release build in $BUILD_DIR ..."
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
      -DMORVANE_BUILD_DEMO=OFF -DMORVANE_BUILD_TESTS=OFF >/dev/null || die "cmake configure failed"
  fi
  cmake --build "$BUILD_DIR" -j2 --target Morvane >/dev/null || die "build failed"
  EXE=$BUILD_DIR/generator/Morvane
fi
[[ -x $EXE ]] || die "no executable at $EXE"

# The generator keeps its settings (Morvane.ini) beside itself, so it runs
# from a copy in the scratch folder: default settings, nothing left behind.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/morvane-bench.XXXXXX")
if [[ -n ${KEEP:-} ]]; then
  echo "Scratch folder (kept): $WORK"
else
  trap 'rm -rf "$WORK"' EXIT
fi
cp "$EXE" "$WORK/Morvane"
GEN=$WORK/Morvane
if [[ -n ${COMPARE_WITH:-} ]]; then
  [[ -x $COMPARE_WITH ]] || die "no executable at $COMPARE_WITH"
  mkdir "$WORK/ref"
  cp "$COMPARE_WITH" "$WORK/ref/Morvane"
fi

# --- Timing -----------------------------------------------------------------

# Microseconds since the epoch; bash's own clock when there is one (no
# process start inside the timed span), else date.
if [[ -n ${EPOCHREALTIME:-} ]]; then
  now_us() { local t=$EPOCHREALTIME; NOW=${t//[!0-9]/}; }
else
  now_us() { NOW=$(($(date +%s%N) / 1000)); }
fi

# CPU time (user + system) of all finished child processes, in
# microseconds (bash's `times` prints milliseconds).  The builtin writes to a
# file, not to a pipe: in a subshell it would see no children.
children_cpu_us() {
  local user sys
  times >"$WORK/.times"
  { read -r _ _; read -r user sys; } <"$WORK/.times"
  CPU=$(($(times_us "$user") + $(times_us "$sys")))
}
times_us() {  # "1m2.345s" -> 62345000
  local m=${1%%m*} s=${1#*m}
  s=${s%s}
  local whole=${s%%[.,]*} frac=${s#*[.,]}000
  echo $(((10#$m * 60 + 10#$whole) * 1000000 + 10#${frac:0:3} * 1000))
}

# time_once CLEAN_FILE COMMAND...: runs COMMAND once, after removing
# CLEAN_FILE so that the run creates its output afresh, and after `sync`,
# so that no earlier run's output is still being written out meanwhile
# (both outside the timed span).  ELAPSED is its wall time, ELAPSED_CPU its
# CPU time (user + system), both in microseconds.
time_once() {
  local clean=$1
  shift
  local t0 c0
  rm -f "$clean"
  sync
  children_cpu_us; c0=$CPU
  now_us; t0=$NOW
  "$@" >/dev/null || die "failed to run: $*"
  now_us; ELAPSED=$((NOW - t0))
  children_cpu_us; ELAPSED_CPU=$((CPU - c0))
}

# min_us CURRENT NEW: the smaller of the two, CURRENT empty at first.
min_us() { if [[ -z $1 ]] || (($2 < $1)); then echo "$2"; else echo "$1"; fi; }

# best_of CLEAN_FILE COMMAND...: time_once $RUNS times.  BEST is the
# shortest wall time, BEST_CPU the smallest CPU time of a run.
best_of() {
  local i
  BEST= BEST_CPU=
  for ((i = 0; i < RUNS; i++)); do
    time_once "$@"
    BEST=$(min_us "$BEST" "$ELAPSED") BEST_CPU=$(min_us "$BEST_CPU" "$ELAPSED_CPU")
  done
}

ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# Peak resident memory in KiB of one run, or "-" without GNU time.
peak_kib() {
  if /usr/bin/time -v true >/dev/null 2>&1; then
    /usr/bin/time -v "$@" 2>&1 >/dev/null |
      awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
  else
    echo "-"
  fi
}

echo "Morvane benchmark: $(nproc 2>/dev/null || echo '?') cores, best of $RUNS runs each"
echo "Executable: $EXE"
[[ -z ${COMPARE_WITH:-} ]] || echo "Output compared with that of: $COMPARE_WITH"
[[ -r /proc/loadavg ]] && echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# The generator with its standard error (its warnings: the generated files
# do not compile, see make_defs.py) in a file, so that the terminal's speed
# does not count.
gen_run() { "$GEN" "$@" 2>"$WORK/warnings.txt"; }
warning_counts=

# compare_with_ref NAME WHAT: runs both executables on $WORK/NAME.txt, each
# in its own folder under the same relative name, and fails unless the
# units, the standard errors and the exit statuses are the same.
compare_with_ref() {
  local name=$1 what=$2 status ref_status
  mkdir -p "$WORK/cmp"
  cp "$GEN" "$WORK/cmp/Morvane"
  for dir in cmp ref; do cp "$WORK/$name.txt" "$WORK/$dir/"; done
  status=0 ref_status=0
  (cd "$WORK/cmp" && ./Morvane "$name.txt" >/dev/null 2>stderr.txt) || status=$?
  (cd "$WORK/ref" && ./Morvane "$name.txt" >/dev/null 2>stderr.txt) || ref_status=$?
  ((status == ref_status)) || die "exit status for $what differs from that of $COMPARE_WITH"
  cmp -s "$WORK/cmp/stderr.txt" "$WORK/ref/stderr.txt" ||
    die "standard error for $what differs from that of $COMPARE_WITH"
  if [[ -e $WORK/ref/$name.pas || -e $WORK/cmp/$name.pas ]]; then
    cmp -s "$WORK/cmp/$name.pas" "$WORK/ref/$name.pas" ||
      die "output for $what differs from that of $COMPARE_WITH"
  fi
  rm -f "$WORK"/{cmp,ref}/"$name".{txt,pas} "$WORK"/{cmp,ref}/stderr.txt
}

# --- Start-up ---------------------------------------------------------------

printf 'TSample\n' >"$WORK/One.txt"
"$GEN" "$WORK/One.txt" >/dev/null || die "the generator failed on a one-line file"
best_of "$WORK/One.pas" gen_run "$WORK/One.txt"
echo "Start-up (one-line definition file): $(ms "$BEST") ms (CPU $(ms "$BEST_CPU") ms)"
echo

# --- Sizes ------------------------------------------------------------------

row() { printf '%8s %10s %10s %8s %8s %6s %7s %8s %8s %9s\n' "$@"; }
row fields "input B" "output B" "gen ms" "cp ms" ratio scaling "gen cpu" "cp cpu" "peak KiB"
prev_fields= prev_time= last_ratio= scaling_ok=1 scaling_notes=
for n in $SIZES; do
  in=$WORK/Defs$n.txt
  out=$WORK/Defs$n.pas
  copy=$WORK/Copy$n.pas
  python3 "$ROOT/bench/make_defs.py" "$n" "$in" || die "could not write $in"
  gen_run "$in" >/dev/null || die "the generator failed on $n fields"   # warm-up
  [[ -s $out ]] || die "the generator wrote no output for $n fields"
  warning_counts+=" $n: $(grep -c 'warning:' "$WORK/warnings.txt" || true);"
  [[ -z ${COMPARE_WITH:-} ]] || compare_with_ref "Defs$n" "$n fields"

  best_of "$out" gen_run "$in"
  gen=$BEST gen_cpu=$BEST_CPU
  best_of "$copy" cp "$out" "$copy"
  cpt=$BEST cp_cpu=$BEST_CPU
  rm -f "$copy"
  peak=$(peak_kib "$GEN" "$in")

  ratio=$(div "$gen" "$cpt")
  scaling=-
  if [[ -n $prev_time ]]; then
    scaling=$(div "$gen" "$prev_time")
    growth=$(div "$n" "$prev_fields")
    if awk -v s="$scaling" -v g="$growth" -v k="$GOAL_SCALING_SLACK" 'BEGIN { exit !(s > g * k) }'; then
      scaling_ok=0
      scaling_notes+=" $prev_fields->$n: ${scaling}x time for ${growth}x fields;"
    fi
  fi
  row "$n" "$(wc -c <"$in")" "$(wc -c <"$out")" "$(ms "$gen")" "$(ms "$cpt")" \
    "$ratio" "$scaling" "$(ms "$gen_cpu")" "$(ms "$cp_cpu")" "$peak"
  prev_fields=$n prev_time=$gen last_ratio=$ratio last_fields=$n
done
echo
echo "Times in ms, best of $RUNS: wall time (gen, cp) and CPU time, user + system (gen cpu, cp cpu)."
echo "ratio: gen / cp wall time; scaling: gen wall time / that of the previous size;"
echo "peak KiB: the generator's peak resident memory."
echo "Warnings (standard error, into a file) per size:${warning_counts%;}."
echo

# --- Hard files -------------------------------------------------------------

# Each at two sizes ten times apart; a run may fail (a file of mistakes
# writes no unit), what counts is its time.
gen_any() { "$GEN" "$@" >/dev/null 2>"$WORK/warnings.txt" || true; }
hard_ok=1 hard_notes=
if [[ -n $ADVERSARIAL ]]; then
  row2() { printf '%-17s %9s %10s %9s %9s %8s %9s\n' "$@"; }
  row2 file count "input B" "gen ms" "gen cpu" scaling "peak KiB"
  for spec in $ADVERSARIAL; do
    kind=${spec%%:*} small=${spec#*:}
    large=$((small * 10))
    for count in "$small" "$large"; do
      in=$WORK/Hard_${kind}_$count.txt
      python3 "$ROOT/bench/make_adversarial.py" "$kind" "$count" "$in" || die "could not write $in"
      gen_any "$in"  # warm-up
    done
    [[ -z ${COMPARE_WITH:-} ]] || compare_with_ref "Hard_${kind}_$small" "$kind $small"
    # The two sizes in turn, so that a drift of the machine's speed
    # touches both alike.
    small_in=$WORK/Hard_${kind}_$small.txt large_in=$WORK/Hard_${kind}_$large.txt
    best_small= cpu_small= best_large= cpu_large=
    for ((i = 0; i < RUNS; i++)); do
      time_once "${small_in%.txt}.pas" gen_any "$small_in"
      best_small=$(min_us "$best_small" "$ELAPSED") cpu_small=$(min_us "$cpu_small" "$ELAPSED_CPU")
      time_once "${large_in%.txt}.pas" gen_any "$large_in"
      best_large=$(min_us "$best_large" "$ELAPSED") cpu_large=$(min_us "$cpu_large" "$ELAPSED_CPU")
    done
    scaling=$(div "$best_large" "$best_small")
    if awk -v s="$scaling" -v k="$GOAL_SCALING_SLACK" 'BEGIN { exit !(s > 10 * k) }'; then
      hard_ok=0
      hard_notes+=" $kind: ${scaling}x time for 10x input;"
    fi
    # (A definition file's companion, beside it, is input too.)
    input_bytes() { cat "$1" "${1%.txt}.const" 2>/dev/null | wc -c; }
    row2 "$kind" "$small" "$(input_bytes "$small_in")" "$(ms "$best_small")" "$(ms "$cpu_small")" - \
      "$(peak_kib "$GEN" "$small_in")"
    row2 "$kind" "$large" "$(input_bytes "$large_in")" "$(ms "$best_large")" "$(ms "$cpu_large")" \
      "$scaling" "$(peak_kib "$GEN" "$large_in")"
    rm -f "$small_in" "$large_in" "${small_in%.txt}.pas" "${large_in%.txt}.pas" \
      "${small_in%.txt}.const" "${large_in%.txt}.const"
  done
  echo
  echo "scaling: wall time / that of the size ten times smaller."
  echo
fi

# --- Goals ------------------------------------------------------------------

if [[ -n $last_ratio ]] && awk -v r="$last_ratio" -v g="$GOAL_RATIO" 'BEGIN { exit !(r <= g) }'; then
  echo "goal met: ${last_ratio}x the cp floor at $last_fields fields (goal: at most ${GOAL_RATIO}x)"
else
  echo "goal missed: ${last_ratio}x the cp floor at $last_fields fields (goal: at most ${GOAL_RATIO}x)"
fi
if ((scaling_ok)); then
  echo "goal met: linear scaling (time grows at most ${GOAL_SCALING_SLACK}x as fast as the fields)"
else
  echo "goal missed: scaling worse than linear:$scaling_notes"
fi
if [[ -n $ADVERSARIAL ]]; then
  if ((hard_ok)); then
    echo "goal met: every hard file ten times larger costs at most $(awk -v k="$GOAL_SCALING_SLACK" 'BEGIN { print 10 * k }')x the time"
  else
    echo "goal missed: a hard file scales worse than linear:$hard_notes"
  fi
fi
