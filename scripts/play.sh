#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it. Extra arguments
# go to `gillblade play` (see `gillblade play --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target gillblade -j"$(nproc)"
exec ./build/release/app/gillblade play "$@"
