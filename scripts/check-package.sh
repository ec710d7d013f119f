#!/usr/bin/env bash
# Checks Vorlane the way another project or a user takes it up, from a
# configured build folder (default build/dev; scripts/test.sh passes build/checked):
#   1. `cmake --install` to a scratch prefix, then a separate small CMake
#      project (packaging/consumer) that only does find_package(Vorlane) and
#      links vorlane::engine builds and runs;
#   2. the same program built with a compiler and pkg-config alone;
#   3. `cpack -G DEB`; the game's package installs (as root through apt, and
#      is removed again at the end; otherwise unpacked into a scratch root with
#      its dependencies checked) and `vorlane --headless --frames 60
#      --screenshot x.png` from the PATH writes a picture.
# usage: scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE="$PWD"
BUILD="$(realpath "${1:-build/dev}")"
JOBS="${VL_JOBS:-$(nproc)}"
[ -f "$BUILD/CMakeCache.txt" ] || { echo "check-package: $BUILD is not a configured build folder" >&2; exit 2; }

SCRATCH="$(mktemp -d -t vorlane-package.XXXXXX)"
INSTALLED_DEB=""
cleanup() {
  if [ -n "$INSTALLED_DEB" ]; then
    apt-get remove -y -q -o DPkg::Lock::Timeout=600 vorlane >/dev/null || echo "check-package: could not remove the vorlane package" >&2
  fi
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
step() { printf '\n--- package: %s ---\n' "$*"; }

step "build what the packages hold"
cmake --build "$BUILD" -j "$JOBS" --target vorlane_engine vorlane_game vorlane vl_content vl_man_page

step "install to a scratch prefix"
cmake --install "$BUILD" --prefix "$SCRATCH/prefix" >/dev/null
PREFIX="$SCRATCH/prefix"

step "a CMake project with find_package(Vorlane CONFIG)"
cmake -S "$SOURCE/packaging/consumer" -B "$SCRATCH/cmake-consumer" -G Ninja -DCMAKE_PREFIX_PATH="$PREFIX" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$SCRATCH/cmake-consumer" >/dev/null
"$SCRATCH/cmake-consumer/vorlane_consumer"

step "the same program with pkg-config"
export PKG_CONFIG_PATH="$(dirname "$(find "$PREFIX" -name vorlane-engine.pc)")"
# shellcheck disable=SC2046  # pkg-config's words are meant to split
c++ -O1 "$SOURCE/packaging/consumer/main.cpp" -o "$SCRATCH/pc-consumer" $(pkg-config --cflags --libs vorlane-engine)
"$SCRATCH/pc-consumer"
pkg-config --exists --print-errors vorlane-game
unset PKG_CONFIG_PATH

step "the Debian packages"
(cd "$BUILD" && cpack -G DEB -B "$SCRATCH/deb" >/dev/null)
DEB="$(ls "$SCRATCH"/deb/vorlane_*.deb)"
ls "$SCRATCH"/deb/*.deb
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$PREFIX/share/metainfo/org.vorlane.Vorlane.metainfo.xml"
fi

step "install the game's package and play from the PATH"
export HOME="$SCRATCH/home"  # the game's settings go to a scratch home
mkdir -p "$HOME"
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  if dpkg-query -W -f='${Status}' vorlane 2>/dev/null | grep -q 'install ok installed'; then
    echo "check-package: a vorlane package is installed already; not touching it" >&2
    exit 1
  fi
  apt-get install -y -q -o DPkg::Lock::Timeout=600 "$DEB" >/dev/null
  INSTALLED_DEB="$DEB"
  RUN_PATH="$PATH"
else
  # Without root: unpack into a scratch root, and check that what the
  # package depends on is installed here.
  dpkg-deb -x "$DEB" "$SCRATCH/root"
  dpkg-deb -f "$DEB" Depends | tr ',' '\n' | sed 's/(.*//; s/|.*//; s/ //g' | while read -r dep; do
    [ -z "$dep" ] || dpkg-query -W -f='${Status}\n' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
      { echo "check-package: the package needs $dep, which is not installed" >&2; exit 1; }
  done
  RUN_PATH="$SCRATCH/root/usr/bin:$PATH"
fi
cd "$SCRATCH"
PATH="$RUN_PATH" command -v vorlane
PATH="$RUN_PATH" vorlane --headless --frames 60 --screenshot x.png > run.log 2>&1 || { cat run.log; exit 1; }
grep -q 'shell: assets from .*/share/vorlane$' run.log || { cat run.log; echo "check-package: not the installed content pack" >&2; exit 1; }
# A PNG of the default 1280x720 frame.
[ "$(head -c 8 x.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "check-package: x.png is no PNG" >&2; exit 1; }
[ "$(od -An -j16 -N8 -tu1 x.png | tr -s ' ')" = " 0 0 5 0 0 0 2 208" ] || { echo "check-package: x.png is not 1280x720" >&2; exit 1; }
# Its place in the desktop: menu entry, icon, AppStream data, man page.
CONTENTS="$(dpkg-deb -c "$DEB")"
for file in usr/bin/vorlane usr/share/vorlane/res/manifest.txt usr/share/applications/org.vorlane.Vorlane.desktop \
  usr/share/icons/hicolor/256x256/apps/org.vorlane.Vorlane.png usr/share/metainfo/org.vorlane.Vorlane.metainfo.xml \
  usr/share/man/man6/vorlane.6 usr/share/doc/vorlane/copyright; do
  grep -q " \./$file\$" <<<"$CONTENTS" || { echo "check-package: the package lacks /$file" >&2; exit 1; }
done
echo "check-package: vorlane from the package wrote x.png ($(stat -c %s x.png) bytes)"
step "all package checks passed"
