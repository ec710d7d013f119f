#!/usr/bin/env bash
# Builds Vorlane and runs the whole test suite three ways:
#   1. debug build with warnings as errors (gcc), every test incl. the content check;
#   2. AddressSanitizer + UndefinedBehaviorSanitizer (clang), every test, then
#      each fuzzer for a few seconds on its seed corpus;
#   3. ThreadSanitizer, the tests labelled "threaded".
# Stops at the first failure with a non-zero exit status.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS="${VL_JOBS:-$(nproc)}"
FUZZ_SECONDS="${VL_FUZZ_SECONDS:-5}"

step() { printf '\n=== %s ===\n' "$*"; }

step "set-up"
if [ "$(id -u)" -eq 0 ]; then bash scripts/setup.sh; else bash scripts/setup.sh || exit 1; fi

step "dev: build"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$JOBS"
step "dev: tests"
ctest --preset dev -j "$JOBS"

step "asan+ubsan: build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$JOBS"
step "asan+ubsan: tests"
ctest --preset asan -j "$JOBS"
step "fuzzers (${FUZZ_SECONDS}s each)"
bash scripts/fuzz.sh "$FUZZ_SECONDS"

step "tsan: build threaded tests"
cmake --preset tsan >/dev/null
mapfile -t THREAD_TARGETS < <(ninja -C build/tsan -t targets all | sed -n 's/^\([a-z_]*_thread_tests\): .*/\1/p' | grep -v '^cmake_' | sort -u)
if [ ${#THREAD_TARGETS[@]} -gt 0 ]; then
  cmake --build --preset tsan -j "$JOBS" --target "${THREAD_TARGETS[@]}"
  step "tsan: threaded tests"
  ctest --preset tsan -j "$JOBS"
else
  echo "no threaded tests"
fi

step "all tests passed"
