#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers on and runs every
# test with ctest. Headless: SDL uses its offscreen video and dummy audio drivers.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset debug -j"$(nproc)"
