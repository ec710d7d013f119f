#!/usr/bin/env bash
# Installs what is missing, builds Vorlane (optimised) and starts the game in a
# window. Extra arguments go to the shell, e.g.:
#   scripts/play.sh --size 2048x1536
#   scripts/play.sh --headless --frames 120 --screenshot out.png
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${VL_JOBS:-$(nproc)}"
exec build/release/shell/vorlane "$@"
