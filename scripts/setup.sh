#!/usr/bin/env bash
# Installs every Debian package Vorlane needs to build, test and play.
# Idempotent: packages already present are left as they are.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format clang-tidy
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # threaded tests under load (scripts/stress-threads.sh)
  stress-ng
  # engine back-ends
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libchipmunk-dev rapidjson-dev libpng-dev libtiff-dev zlib1g-dev libtinyxml2-dev libmpg123-dev
  fonts-droid-fallback fonts-dejavu-core
  # content pack generator
  libcairo2-dev libmp3lame-dev libebur128-dev
  # headless rendering and windowed runs without a display
  libosmesa6-dev libgl1-mesa-dri xvfb xauth
  # the Java bridge: jni.h, a JVM and javac for the tests of the share calls
  default-jdk-headless
  # looking at windowed runs under Xvfb: screen captures, window state changes
  imagemagick xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages are installed"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run as root:  sudo bash scripts/setup.sh" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -q
apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
