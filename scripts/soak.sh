#!/usr/bin/env bash
# The soak and lifecycle run of the whole game (not part of the test command):
# 100 runs back to back by the player bot, every mode and strategy mixed, 9 more
# drawn by the real OpenGL renderer (OSMesa; --gl-runs N), then
# 1,000 background/foreground switches and touch cancellations, then random
# touches on every scene, then the child strategy from ten seeds in every mode
# with and without gentle mode (--child-seeds N). Its figures are printed at
# the end; the log of the game goes to /tmp/vl-soak.log.
#   bash scripts/soak.sh [extra options of vorlane_soak, e.g. --runs 20]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j "${VL_JOBS:-6}" --target vorlane_soak vl_content
LOG=/tmp/vl-soak.log
status=0
build/dev/autoplay/vorlane_soak "$@" >"$LOG" 2>&1 || status=$?
grep -E '^soak: run ' "$LOG" | sed -n '1p;10p;$p'
grep -E '^soak: ' "$LOG" | grep -v '^soak: run ' || true
sed -n '/^soak figures/,$p' "$LOG"
[ "$status" -eq 0 ] || echo "soak: failed (exit $status); the whole log is $LOG"
exit "$status"
