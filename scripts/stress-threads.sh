#!/usr/bin/env bash
# Runs the threaded tests of the tsan build N times (default 50) while
# stress-ng loads the CPUs, memory and disk: races that need an unlucky
# schedule show up here long before they show up on a phone.
#   bash scripts/stress-threads.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-50}"
command -v stress-ng >/dev/null || { echo "stress-threads: stress-ng missing (bash scripts/setup.sh)" >&2; exit 1; }
mapfile -t TARGETS < <(ninja -C build/tsan -t targets all | sed -n 's/^\([a-z_]*_thread_tests\): .*/\1/p' | grep -v '^cmake_' | sort -u)
cmake --build --preset tsan -j "${VL_JOBS:-6}" --target "${TARGETS[@]}"
stress-ng --cpu "$(nproc)" --io 1 --vm 1 --vm-bytes 256M --timeout 3600s >/dev/null 2>&1 &
STRESS=$!
trap 'kill "$STRESS" 2>/dev/null || true' EXIT
failed=0
for ((i = 1; i <= RUNS; ++i)); do
  for t in "${TARGETS[@]}"; do
    if ! TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" "build/tsan/tests/$t" >"/tmp/vl-stress-$t-$i.log" 2>&1; then
      echo "stress-threads: $t failed on run $i (log /tmp/vl-stress-$t-$i.log)"
      failed=$((failed + 1))
    fi
  done
done
echo "stress-threads: $failed failures in $RUNS runs of ${#TARGETS[@]} executables"
[ "$failed" -eq 0 ]
