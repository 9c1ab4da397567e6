#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer), JOBS targets at a time (default: half the cores), each
# on one core. Installs clang and its fuzzer runtime when missing, builds the targets
# in build/fuzz, and grows each target's corpus in build/fuzz/corpus/<name> from the
# seeds in fuzz/corpus/<name>. Findings land in build/fuzz/findings/<name>/; the
# script ends with a table of executions and findings and fails when there are any.
#
#   ./scripts/fuzz.sh 600          # ten minutes per target
#   JOBS=4 ./scripts/fuzz.sh 60
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
jobs=${JOBS:-$(( ($(nproc) + 1) / 2 ))}

./scripts/install-deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGB_FUZZ=ON \
  -DGB_BUILD_TESTS=OFF -DGB_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_all -j"$jobs"

targets=$(ls fuzz/corpus)
run_one() {
  local name=$1 seconds=$2
  local corpus=build/fuzz/corpus/$name findings=build/fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  # Leaks are checked (ASan's default); an input running over 10 s counts as a
  # timeout, one needing over 2 GB as out of memory.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    build/fuzz/fuzz/fuzz_"$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings"/ >build/fuzz/"$name".log 2>&1 || true
}
export -f run_one
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {} '"$seconds"

status=0
printf '%-16s %14s %10s\n' target executions findings
for name in $targets; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' build/fuzz/"$name".log | grep -o '[0-9]*$' || echo 0)
  found=$(find build/fuzz/findings/"$name" -type f | wc -l)
  [ -z "$runs" ] && runs=0
  printf '%-16s %14s %10s\n' "$name" "$runs" "$found"
  if [ "$found" -ne 0 ] || grep -q 'ERROR: \(AddressSanitizer\|LeakSanitizer\|libFuzzer\)\|runtime error' build/fuzz/"$name".log; then
    status=1
  fi
done
exit $status
