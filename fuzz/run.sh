#!/usr/bin/env bash
# Runs every fuzz target built in $FUZZ_BUILD/fuzz (default build/fuzz) from its seed corpus
# (fuzz/corpus/<name>), FUZZ_JOBS targets at a time (default 2), each with the libFuzzer flags
# given here:
#   fuzz/run.sh -max_total_time=5      the CI smoke: a few seconds each
#   fuzz/run.sh -runs=1000000          a long run
# New inputs go to $FUZZ_BUILD/corpus-<name>, crashes to $FUZZ_BUILD/crash-<name>-*, each target's
# output to $FUZZ_BUILD/log-<name>.txt. Exits non-zero when any target fails a check or crashes.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${FUZZ_JOBS:-2}
out=${FUZZ_BUILD:-build/fuzz}
# A UBSan report stops the run, so it counts as a finding; leaks are findings too.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

run_one() {
  local f=$1; shift
  local n; n=$(basename "$f"); n=${n#fuzz_}
  local log=$out/log-$n.txt
  mkdir -p "$out/corpus-$n"
  local start=$SECONDS
  if "$f" "$@" -print_final_stats=1 -artifact_prefix="$out/crash-$n-" "$out/corpus-$n" "fuzz/corpus/$n" \
       >"$log" 2>&1; then
    local runs; runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$')
    echo "ok   $n: $runs executions in $((SECONDS - start)) s"
  else
    echo "FAIL $n ($log):"
    grep -E "ERROR|SUMMARY|fuzz check failed|runtime error|Test unit written" "$log" | head -6
    return 1
  fi
}

status=0
running=0
for f in "$out"/fuzz/fuzz_*; do
  [ -x "$f" ] && [ -f "$f" ] || continue
  run_one "$f" "$@" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
