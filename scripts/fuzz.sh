#!/usr/bin/env bash
# Runs every fuzzer of the asan build for SECONDS seconds (default 60) on a
# scratch copy of its seed corpus, so new inputs never land in the tree.
#   scripts/fuzz.sh          # one minute each
#   scripts/fuzz.sh 1800     # half an hour each, for a real campaign
# Needs `cmake --preset asan && cmake --build --preset asan` first.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
BUILD=build/asan/fuzz
shopt -s nullglob
fuzzers=("$BUILD"/*Fuzzer)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "fuzz: no fuzzers in $BUILD (build the asan preset first)" >&2
  exit 1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for fuzzer in "${fuzzers[@]}"; do
  name="$(basename "$fuzzer")"
  seeds="fuzz/corpus/${name%Fuzzer}"
  mkdir -p "$scratch/$name"
  echo "fuzz: $name for ${SECONDS_EACH}s"
  args=("$scratch/$name")
  [ -d "$seeds" ] && args+=("$seeds")
  "$fuzzer" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$scratch/$name-" "${args[@]}" 2>"$scratch/$name.log" || {
      tail -40 "$scratch/$name.log" >&2
      mkdir -p build/fuzz-artifacts && cp "$scratch/$name"-* build/fuzz-artifacts/ 2>/dev/null || true
      echo "fuzz: $name found a failure (inputs kept in build/fuzz-artifacts)" >&2
      exit 1
    }
done
echo "fuzz: all fuzzers ran clean"
