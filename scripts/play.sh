#!/usr/bin/env bash
# Installs what is missing, builds Vorlane (optimised) and starts the game in a
# window. Extra arguments go to the shell, e.g.:
#   scripts/play.sh --size 2048x1536
#   scripts/play.sh --headless --frames 120 --screenshot out.png
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
# Only what playing needs: the shell and the content pack (no tests, no
# benchmarks).
cmake --build --preset release -j "${VL_JOBS:-$(nproc)}" --target vorlane vl_content
exec build/release/shell/vorlane "$@"
