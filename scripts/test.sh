#!/usr/bin/env bash
# Builds Vorlane and runs the whole test suite, step by step:
#   0. the layout check (scripts/check-format.sh);
#   1. optimised build (-O2, as players run it) with assertions on and warnings
#      as errors (gcc), every test incl. the content check; then
#      clang-tidy on the changed sources (scripts/tidy.sh), then the install,
#      its consumers and the Debian package (scripts/check-package.sh);
#   2. AddressSanitizer + UndefinedBehaviorSanitizer (clang), every test, then
#      each fuzzer for a few seconds on its seed corpus;
#   3. ThreadSanitizer, the tests labelled "threaded";
#   4. the browser build (scripts/web.sh) played in headless chromium.
# Stops at the first failure with a non-zero exit status.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS="${VL_JOBS:-$(nproc)}"
FUZZ_SECONDS="${VL_FUZZ_SECONDS:-5}"

step() { printf '\n=== %s ===\n' "$*"; }

step "set-up"
if [ "$(id -u)" -eq 0 ]; then bash scripts/setup.sh; else bash scripts/setup.sh || exit 1; fi

step "format: every C++ file as .clang-format lays it out"
bash scripts/check-format.sh

step "checked (-O2, assertions on): build"
cmake --preset checked >/dev/null
cmake --build --preset checked -j "$JOBS"
step "checked: tests"
ctest --preset checked -j "$JOBS"
step "clang-tidy: the sources changed on this branch (VL_TIDY_ALL=1: every source)"
if [ "${VL_TIDY_ALL:-0}" = "1" ]; then
  bash scripts/tidy.sh build/checked
else
  bash scripts/tidy.sh build/checked --changed
fi
step "checked: install, consumers and the Debian package"
bash scripts/check-package.sh build/checked

step "asan+ubsan: build"
# The asan build makes no content pack: its tests use the checked build's.
cmake --preset asan -DVL_TEST_CONTENT_DIR="$PWD/build/checked" >/dev/null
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

step "web: build (WebAssembly, scripts/web.sh)"
bash scripts/web.sh
step "web: browser test (headless chromium)"
(cd web/test && npm ci --no-audit --no-fund --loglevel=error && node browser-test.mjs && node touch-and-failures.mjs && node webapp-test.mjs)

step "all tests passed"
