#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and tests with. Does nothing when
# they are all present already. With --fuzz, also clang and its libFuzzer runtime
# (scripts/fuzz.sh); with --web, also what the browser build and its test need
# (emscripten, the tools that unpack and prepare Debian source packages, chromium);
# with --format, clang-format (scripts/format.sh).
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core
  libbox2d-dev nlohmann-json3-dev libspdlog-dev libcli11-dev
  libsqlite3-dev libcurl4-openssl-dev zlib1g-dev libcpp-httplib-dev libstb-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # rsvg-convert: the page's icons rendered from the game's SVG (scripts/web-pack.mjs)
  librsvg2-bin
  # the back office's scale path: its tests start ClickHouse servers of their own
  clickhouse-server clickhouse-client
)
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten ninja-build dpkg-dev tcl nodejs chromium)
fi

if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

if [ "${1:-}" = "--format" ]; then
  packages+=(clang-format)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
