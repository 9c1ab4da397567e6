#!/usr/bin/env bash
# Builds the browser build's C and C++ libraries (SDL2, freetype, SDL2_ttf, SDL2_mixer,
# SDL2_image, Box2D, SQLite, zlib) from Debian's own source packages with emscripten, into a cache folder
# outside the clone. Prints that folder (the prefix to give CMake) on its last line.
#
# The folder is named after the emscripten version and a hash of every source package
# version (listed in its versions.txt), so a new Debian upload or a new emscripten
# rebuilds everything once; an existing,
# complete folder is reused at once. Override the place with GB_WEB_CACHE.
#
# Header-only libraries (nlohmann-json, spdlog, fmt, CLI11, stb) come from the Debian
# packages installed for the desktop build: the prefix gets an include folder of
# links to just those headers, never the system include folder itself (its C library
# headers would shadow emscripten's).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${GB_WEB_JOBS:-4}"  # the machine is shared: stay modest
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

./scripts/install-deps.sh --web >&2

# The link step of Debian's emscripten runs node scripts that need Debian's node modules.
export NODE_PATH=/usr/share/nodejs

# apt-get source needs a deb-src entry; add one mirroring the binary archive when missing.
if ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
    echo "Adding a deb-src entry for Debian's source packages" >&2
    $sudo tee /etc/apt/sources.list.d/gillblade-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo apt-get update -qq >&2
fi

sources=(libsdl2 freetype libsdl2-ttf libsdl2-mixer libsdl2-image box2d sqlite3 zlib)
# Bump when the recipe below changes in a way that needs a rebuild.
recipe=4

source_version() {  # the version apt-get source would fetch
    # (awk reads all its input: an early exit would break the pipe under pipefail)
    apt-get source --print-uris -qq "$1" | awk -F"'" '$2 ~ /\.dsc$/ && !v { v = $2 } END { print v }' |
        sed "s/.*_\(.*\)\.dsc$/\1/; s/%2[bB]/+/g"
}

emsdk="$(emcc --version | awk 'NR == 1 { match($0, /[0-9]+\.[0-9]+\.[0-9]+/); v = substr($0, RSTART, RLENGTH) } END { print v }')"
versions="recipe $recipe
emscripten $emsdk"
for s in "${sources[@]}"; do
    v="$(source_version "$s")"
    [ -n "$v" ] || { echo "No source package found for $s" >&2; exit 1; }
    versions="$versions
$s $v"
done
key="emscripten-$emsdk-$(echo "$versions" | sha1sum | cut -c1-12)"
root="${GB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gillblade-web}"
dir="$root/$key"
prefix="$dir/prefix"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "Building the web libraries into $dir (once; this takes a few minutes)" >&2
start=$(date +%s)
rm -rf "$dir"
mkdir -p "$dir/src" "$dir/build" "$prefix/include"
echo "$versions" >"$dir/versions.txt"
log="$dir/build.log"

srcdir() { find "$dir/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" -print -quit; }

(cd "$dir/src" && for s in "${sources[@]}"; do apt-get source -qq "$s" >>"$log" 2>&1; done) || {
    echo "apt-get source failed; see $log" >&2; exit 1; }

cmake_lib() {  # name source-folder cmake-options...
    local name="$1" src="$2"
    shift 2
    echo "  $name" >&2
    emcmake cmake -S "$src" -B "$dir/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 &&
        cmake --build "$dir/build/$name" -j"$jobs" >>"$log" 2>&1 &&
        cmake --install "$dir/build/$name" >>"$log" 2>&1
}

fail() { echo "Building the web libraries failed at $1; see $log" >&2; exit 1; }

# zlib (the recordings' compression; freetype uses it too, instead of the copy it
# bundles, whose symbols would clash): Debian's source lacks the files its CMake build
# names for Windows, so the library's C files are compiled directly (no gz* file API).
echo "  zlib" >&2
zs="$(srcdir zlib)"
mkdir -p "$dir/build/zlib" "$prefix/lib"
(cd "$dir/build/zlib" &&
    for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
        emcc -O2 -c "$zs/$c.c" -o "$c.o" || exit 1
    done && emar rcs "$prefix/lib/libz.a" ./*.o) >>"$log" 2>&1 &&
    cp "$zs/zlib.h" "$zs/zconf.h" "$prefix/include/" || fail zlib

# No threads: the page runs on the browser's main thread only (see engine/web/).
cmake_lib SDL2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF || fail SDL2
cmake_lib freetype "$(srcdir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON || fail freetype
cmake_lib SDL2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF || fail SDL2_ttf
# The game synthesises its sounds: no decoders needed.
cmake_lib SDL2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON || fail SDL2_mixer
# The art is SVG only (rasterised by the library's own vector code): every other format off.
cmake_lib SDL2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF || fail SDL2_image
cmake_lib box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF || fail box2d

# SQLite: Debian ships the canonical sources; the amalgamation is generated natively.
echo "  sqlite3" >&2
sq="$(srcdir sqlite3)"
mkdir -p "$dir/build/sqlite3" "$prefix/lib"
(cd "$dir/build/sqlite3" && "$sq/configure" --disable-tcl && make sqlite3.c) >>"$log" 2>&1 || fail sqlite3
# One tab owns the store: exclusive locking keeps WAL's index in memory (no shared
# memory file on the browser's file system); no threads, no extensions.
emcc -O2 -c "$dir/build/sqlite3/sqlite3.c" -o "$dir/build/sqlite3/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 >>"$log" 2>&1 &&
    emar rcs "$prefix/lib/libsqlite3.a" "$dir/build/sqlite3/sqlite3.o" &&
    cp "$dir/build/sqlite3/sqlite3.h" "$dir/build/sqlite3/sqlite3ext.h" "$prefix/include/" || fail sqlite3


for h in nlohmann spdlog fmt CLI stb; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done

echo "$(( $(date +%s) - start ))" >"$prefix/.build-seconds"
touch "$prefix/.complete"
echo "Web libraries built in $(( $(date +%s) - start )) s" >&2
echo "$prefix"
