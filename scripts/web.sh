#!/usr/bin/env bash
# Builds Vorlane for the browser: a static folder (build/web/site) that any
# static file host can serve, with no special headers.
#   scripts/web.sh            install what is missing (as root), build
#   scripts/web.sh --serve    ... and serve it on 127.0.0.1 (VL_WEB_PORT, default 8080)
# On a fresh Debian 12 machine, as root, it installs Debian's emscripten and
# chromium and adds a deb-src entry, because the libraries are built for
# WebAssembly from Debian's source packages (web/deps.sh, cached outside the
# checkout). The content pack is generated natively (the dev build), then
# packed for the page. A second run rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

SERVE=0
for arg in "$@"; do
  case "$arg" in
    --serve) SERVE=1 ;;
    -h | --help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "web: unknown argument $arg (try --serve)" >&2; exit 2 ;;
  esac
done
JOBS="${VL_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs  # emscripten's tools want Debian's node modules
step() { printf '\n=== web: %s ===\n' "$*"; }

step "set-up"
if [ "$(id -u)" -eq 0 ]; then bash scripts/setup.sh; else bash scripts/setup.sh || exit 1; fi
WEB_PACKAGES=(emscripten chromium dpkg-dev python3)
# node and npm may come from elsewhere on the machine; they only need to run.
command -v npm >/dev/null || WEB_PACKAGES+=(npm)
missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
need_src=0
apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' || need_src=1
if [ ${#missing[@]} -gt 0 ] || [ $need_src -eq 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web: missing packages (${missing[*]:-none}) or Debian's source entries: run as root once: sudo scripts/web.sh" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if [ $need_src -eq 1 ]; then
    # The same archive, suites and keyring as the Debian entry, for sources.
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        >/etc/apt/sources.list.d/vorlane-deb-src.sources
    else
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/vorlane-deb-src.list
    fi
  fi
  apt-get -o DPkg::Lock::Timeout=600 update -q
  if [ ${#missing[@]} -gt 0 ]; then
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

step "content pack (native)"
[ -f build/dev/CMakeCache.txt ] || cmake --preset dev >/dev/null
cmake --build --preset dev -j "$JOBS" --target vl_content

step "libraries for WebAssembly"
VL_JOBS="$JOBS" bash web/deps.sh build/web/deps

step "game"
[ -f build/web/CMakeCache.txt ] || cmake --preset web >/dev/null
cmake --build --preset web -j "$JOBS"
echo "web: the site is in build/web/site"

if [ $SERVE -eq 1 ]; then
  PORT="${VL_WEB_PORT:-8080}"
  echo "web: serving on http://127.0.0.1:$PORT/ (Ctrl-C stops)"
  exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build/web/site
fi
