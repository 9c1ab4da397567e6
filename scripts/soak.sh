#!/usr/bin/env bash
# Plays N seeded matches headless on the AddressSanitizer + UndefinedBehaviorSanitizer
# build across the cores, and fails on any sanitiser report or failed run.
#
#   ./scripts/soak.sh 10000            # builds the debug preset first
#   JOBS=6 ./scripts/soak.sh 2000
#   GB_SOAK_BIN=build/debug/app/gillblade ./scripts/soak.sh 5   # no build (ctest)
#
# Matches go in chunks of up to 25 per process, cycling through the maps, the won-match
# counts 0-9 (which pick the bot line-ups) and, every fifth chunk, untimed play; chunk
# i starts at seed 1 + 25 i, so a failing chunk is replayed by its command line, which
# the report prints. Output lands in build/soak/ (or $GB_SOAK_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
total=${1:?usage: scripts/soak.sh N}
jobs=${JOBS:-$(nproc)}
chunk=25
if [ -z "${GB_SOAK_BIN:-}" ]; then
  ./scripts/install-deps.sh
  cmake --preset debug >/dev/null
  cmake --build --preset debug --target gillblade -j"$jobs"
  GB_SOAK_BIN=build/debug/app/gillblade
fi
out=${GB_SOAK_DIR:-build/soak}
rm -rf "$out" && mkdir -p "$out"
maps=(CoralReef FrozenSea KelpForest MidnightTrench SunkenCity)

plan=$out/plan.txt
: >"$plan"
i=0
left=$total
while [ "$left" -gt 0 ]; do
  n=$(( left < chunk ? left : chunk ))
  extra=""
  [ $(( i % 5 )) -eq 4 ] && extra="--untimed"
  echo "$i simulate --map ${maps[$(( i % 5 ))]} --wins $(( i % 10 )) --seed $(( 1 + i * chunk )) --matches $n $extra --json" >>"$plan"
  left=$(( left - n ))
  i=$(( i + 1 ))
done

export GB_SOAK_BIN out
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 bash -c 'id=$0; "$GB_SOAK_BIN" "$@" --data-dir "$out/data-$id" \
  >"$out/$id.json" 2>"$out/$id.err"; echo $? >"$out/$id.rc"' <"$plan"

played=$(cat "$out"/*.json | grep -c '"match":' || true)
failed=0
while read -r id args; do
  rc=$(cat "$out/$id.rc" 2>/dev/null || echo missing)
  if [ "$rc" != 0 ] || grep -q 'runtime error\|AddressSanitizer\|LeakSanitizer' "$out/$id.err"; then
    echo "FAILED (status $rc): $GB_SOAK_BIN $args   (see $out/$id.err)"
    failed=$(( failed + 1 ))
  fi
done <"$plan"
echo "soak: $played of $total matches played, $failed failed chunk(s), sanitiser reports: $(cat "$out"/*.err | grep -c 'runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer' || true)"
[ "$failed" -eq 0 ] && [ "$played" -eq "$total" ]
