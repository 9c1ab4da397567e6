#!/usr/bin/env bash
# Builds the browser version and checks it (tests/web/):
#  1. the simulator compiled to WebAssembly, run in node, prints byte for byte what the
#     native one prints for the same maps and seed, for a new player's coached first
#     match as for ordinary ones;
#  2. the page in headless Chromium on a landscape phone (844x390 at 3x): boot, touch
#     steering, a strike with a second finger, sound, rotation (an upright match
#     pauses), the profile across a reload, a fetch, home and Play, the back gesture,
#     the on-screen keyboard's name, the bytes of a first and a second visit over a
#     throttled phone link, a second tab refused, an offline start, an update, and
#     screenshots at a phone's and two tablets' sizes (tests/web/browser-test.mjs).
#
#   ./scripts/web-test.sh [--native PATH-TO-gillblade] [--measure]
# --native defaults to build/release/app/gillblade, built when missing; --measure adds
# a 60 s autoplay with frame times. Output (screenshot, console, results) goes to
# build/web/test-out. Exits 77 (a skip, for ctest) only when emscripten cannot be
# installed on this machine, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."

native=build/release/app/gillblade
measure=()
while [ $# -gt 0 ]; do
    case "$1" in
        --native) native="$2"; shift 2 ;;
        --measure) measure=(--measure); shift ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

if ! ./scripts/install-deps.sh --web >/tmp/gillblade-web-install.log 2>&1; then
    echo "SKIPPED: the browser build's tools (emscripten, chromium) cannot be installed here:" >&2
    tail -5 /tmp/gillblade-web-install.log >&2
    exit 77
fi

start=$(date +%s)
mkdir -p build
log=build/web-test-build.log
./scripts/web.sh --build >"$log" 2>&1 || { tail -30 "$log" >&2; echo "FAIL: the web build (log: $log)" >&2; exit 1; }

echo "web build: $(( $(date +%s) - start )) s"

if [ ! -x "$native" ]; then
    cmake --preset release >/dev/null && cmake --build --preset release -j4 --target gillblade >/dev/null
fi
out=build/web/test-out
mkdir -p "$out"
t=$(date +%s)
compare() {  # compare NAME ARGS...: the same simulate run in both builds, byte for byte
    local name="$1"; shift
    # Both at once: by now the rest of the test run is usually over and a core is free.
    "$native" "$@" >"$out/sim-native-$name.json" 2>/dev/null &
    # node 20's fetch cannot load a file path; emscripten falls back to reading it.
    node --no-experimental-fetch build/web/app/gillblade-node.js --content content "$@" \
        >"$out/sim-web-$name.json" 2>/dev/null
    wait $!
    if ! cmp -s "$out/sim-native-$name.json" "$out/sim-web-$name.json"; then
        echo "FAIL: the web simulator differs from the native one on $name (files in $out)" >&2
        diff "$out/sim-native-$name.json" "$out/sim-web-$name.json" | head -20 >&2
        exit 1
    fi
}
for map in CoralReef FrozenSea KelpForest MidnightTrench SunkenCity; do
    # A new profile's scripted, coached first match: its targets appear ahead of the
    # player's turning body, so this one also shows any drift in the trigonometry.
    compare "$map-coached" simulate --map "$map" --seed 1 --matches 20 --json
    # Ordinary matches (a profile past the scripted first matches).
    compare "$map" simulate --map "$map" --seed 1 --matches 5 --played 5 --json
done
echo "ok: the simulator in node matches the native one byte for byte (5 maps, seed 1: 20 coached first matches and 5 ordinary matches each; $(( $(date +%s) - t )) s)"

t=$(date +%s)
node tests/web/browser-test.mjs --dir build/web/site --out "$out" "${measure[@]}"
echo "browser checks: $(( $(date +%s) - t )) s; total $(( $(date +%s) - start )) s"
