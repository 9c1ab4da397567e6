#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers on and runs every
# test with ctest. Headless: SDL uses its offscreen video and dummy audio drivers.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset debug -DGB_UNITY=ON >/dev/null
if ! cmake --build --preset debug -j"$(nproc)"; then
    # Two files of one unity batch (cmake/Gillblade.cmake) with the same internal name
    # fail the batch, not the code: build file by file before calling it a failure.
    echo "test.sh: the batched build failed; building again file by file (GB_UNITY=OFF)." >&2
    echo "test.sh: a redefinition error above names the clash; rename one of the two." >&2
    cmake --preset debug -DGB_UNITY=OFF >/dev/null
    cmake --build --preset debug -j"$(nproc)"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset debug -j"$(nproc)"
