#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian's source packages
# (Debian ships them only as native builds) and installs them into one prefix.
#
#   web/deps.sh PREFIX_LINK
#
# The prefix lives in a cache outside the checkout, named after the source
# versions, the compiler and this recipe, so a fresh clone on the same machine
# reuses it; PREFIX_LINK (in the build folder) points at it. Nothing is fetched
# from anywhere but Debian's archive.
set -euo pipefail

LINK="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
CACHE="${VL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vorlane-web}"
JOBS="${VL_JOBS:-4}"

# Debian source package -> the library it builds.
SOURCES=(zlib libpng1.6 freetype libsdl2 libsdl2-mixer libsdl2-ttf chipmunk tinyxml2 rapidjson)

srcVersion() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

declare -A VERSION
key=""
for p in "${SOURCES[@]}"; do
  v="$(srcVersion "$p")"
  if [ -z "$v" ]; then
    echo "web deps: no source package $p (is the deb-src entry there? run scripts/web.sh as root once)" >&2
    exit 1
  fi
  VERSION[$p]="$v"
  key+="$p=$v;"
done
key+="emcc=$(emcc --version | head -1);recipe=$(sha256sum "$0" | cut -c1-16)"
HASH="$(printf '%s' "$key" | sha256sum | cut -c1-16)"
PREFIX="$CACHE/deps-$HASH"

link() {
  mkdir -p "$(dirname "$LINK")"
  ln -sfn "$PREFIX" "$LINK"
}

if [ -f "$PREFIX/.complete" ]; then
  link
  echo "web deps: cached in $PREFIX"
  exit 0
fi

echo "web deps: building into $PREFIX"
WORK="$CACHE/work-$HASH"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK/src" "$PREFIX"

fetch() {  # PACKAGE -> prints the unpacked source folder
  local p="$1" dir="$WORK/src/$1"
  if [ -d "$dir/tree" ]; then echo "$dir/tree"; return 0; fi
  mkdir -p "$dir"
  # As root apt warns that it downloads without its sandbox user: expected here.
  (cd "$dir" && apt-get source -q --download-only "$p=${VERSION[$p]}" >"$dir.log" 2>&1 &&
    dpkg-source --no-check -x ./*.dsc tree >>"$dir.log" 2>&1) || { cat "$dir.log" >&2; return 1; }
  echo "$dir/tree"
}

# Every CMake library of the chain finds the ones before it in the prefix.
configure() {  # SOURCE BUILD [cmake options...]
  local src="$1" build="$2"
  shift 2
  emcmake cmake -S "$src" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$build.log" 2>&1 ||
    { tail -30 "$build.log"; return 1; }
}
buildInstall() {  # BUILD
  cmake --build "$1" -j "$JOBS" >>"$1.log" 2>&1 && cmake --install "$1" >>"$1.log" 2>&1 ||
    { tail -30 "$1.log"; return 1; }
}
lib() {  # PACKAGE [cmake options...]
  local p="$1"
  shift
  local t0=$SECONDS src
  src="$(fetch "$p")"
  configure "$src" "$WORK/build-$p" "$@"
  buildInstall "$WORK/build-$p"
  echo "web deps: $p ${VERSION[$p]} ($((SECONDS - t0)) s)"
}

# Debian's zlib source has no win32/ folder, which its CMake file needs: its
# own configure script builds the archive.
t0=$SECONDS
src="$(fetch zlib)"
(cd "$src" && emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j "$JOBS" libz.a &&
  emmake make install) >"$WORK/build-zlib.log" 2>&1 || { tail -30 "$WORK/build-zlib.log"; exit 1; }
echo "web deps: zlib ${VERSION[zlib]} ($((SECONDS - t0)) s)"
lib libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
  -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
# With the zlib above: without one FreeType compiles in a copy of its own.
lib freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
src="$(fetch libsdl2-mixer)"
# Its MP3 decoder, also for reading the lengths of the game's MP3 files.
cp "$src/src/codecs/dr_libs/dr_mp3.h" "$PREFIX/include/"
lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
lib chipmunk -DBUILD_DEMOS=OFF -DFORCE_CLANG_BLOCKS=OFF -DBUILD_SHARED=OFF -DBUILD_STATIC=ON -DINSTALL_STATIC=ON
lib tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF

# rapidjson is headers only.
src="$(fetch rapidjson)"
cp -r "$src/include/rapidjson" "$PREFIX/include/"
echo "web deps: rapidjson ${VERSION[rapidjson]} (headers)"

printf '%s\n' "$key" >"$PREFIX/.complete"
rm -rf "$WORK"
link
echo "web deps: done"
