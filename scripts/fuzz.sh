#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour
# sanitizers) and fuzzes each target in turn for SECONDS seconds (default
# 600), one process at a time.
#
#   scripts/fuzz.sh 600
#
# Build: build-fuzz/ (or $MORVANE_FUZZ_BUILD).  Each target works on
# build-fuzz/fuzz-work/<target>/: corpus/ (what it found, grown from the seeds
# in fuzz/corpus/<target>/), artifacts/ (crashing or hanging inputs, if any)
# and log.  A summary line per target goes to standard output; the exit
# status is 1 when any target found something in this run.
set -uo pipefail

seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVANE_FUZZ_BUILD:-$root/build-fuzz}

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${generator[@]}" -DMORVANE_FUZZ=ON \
  -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_DEMO=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null \
  || exit 1
cmake --build "$build" --target fuzz_definitions fuzz_inifile >"$build/fuzz-build.log" 2>&1 \
  || { cat "$build/fuzz-build.log"; exit 1; }

# The INI target writes a file per run: a memory file system is much faster.
scratch=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm

status=0
for target in definitions inifile; do
  work=$build/fuzz-work/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  touch "$work/started"
  (cd "$work" && TMPDIR=$scratch "$build/fuzz/fuzz_$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
      "$work/corpus" "$root/fuzz/corpus/$target") >"$work/log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  corpus=$(find "$work/corpus" -type f | wc -l)
  findings=$(find "$work/artifacts" -type f -newer "$work/started" | wc -l)
  if [ "$rc" -eq 0 ] && [ "$findings" -eq 0 ]; then
    result="nothing found"
  else
    result="FOUND SOMETHING (exit $rc, $findings artifact(s); see $work/log)"
    status=1
  fi
  echo "fuzz_$target: ${seconds}s, ${runs:-?} executions, corpus $corpus, $result"
done
exit $status
