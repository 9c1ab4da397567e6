#!/usr/bin/env bash
# The game in a browser: builds it to WebAssembly and serves the page on 127.0.0.1.
#
#   ./scripts/web.sh           build, then serve at http://127.0.0.1:8080/ (GB_WEB_PORT)
#   ./scripts/web.sh --build   build only (build/web/site: the page's folder, for any
#                              static web server; build/web/app: the linker's output,
#                              where gillblade-node.js runs the headless commands in node)
#
# The first run installs emscripten and friends (scripts/install-deps.sh --web) and
# builds the C libraries from Debian's source packages into a cache folder outside
# the clone (scripts/web-deps.sh); later runs reuse it.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix="$(./scripts/web-deps.sh | tail -1)"
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten runs node scripts that need it
if ! grep -qxF "GB_WEB_PREFIX:PATH=$prefix" build/web/CMakeCache.txt 2>/dev/null; then
    rm -rf build/web  # found paths of other libraries stay in a cache: start afresh
    emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DGB_WEB_PREFIX="$prefix" >/dev/null
fi
jobs="${GB_WEB_JOBS:-4}"
cmake -DGB_UNITY=ON build/web >/dev/null
if ! cmake --build build/web -j"$jobs"; then
    # As in scripts/test.sh: a name clash inside a unity batch, built file by file.
    echo "web.sh: the batched build failed; building again file by file (GB_UNITY=OFF)." >&2
    cmake -DGB_UNITY=OFF build/web >/dev/null
    cmake --build build/web -j"$jobs"
fi

[ "${1:-}" = "--build" ] && exit 0
exec node scripts/web-serve.mjs build/web/site "${GB_WEB_PORT:-8080}"
