#!/usr/bin/env bash
# Runs every fuzzer of the asan build for SECONDS seconds (default 60) on a
# scratch copy of its seed corpus, so new inputs never land in the tree.
#   scripts/fuzz.sh          # one minute each
#   scripts/fuzz.sh 1800     # half an hour each, for a real campaign
#   VL_FUZZ_SEED=N scripts/fuzz.sh 5   # the same random choices as a run that printed seed N
# The seed defaults to one taken from the checked-out commit, so a run of CI
# can be repeated on the same commit while each new commit tries other inputs.
# The same seed gives libFuzzer the same random choices; coverage that hangs
# on addresses or timing can still steer two runs apart, so the input kept in
# build/fuzz-artifacts is what replays a failure exactly.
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
if [ -n "${VL_FUZZ_SEED:-}" ]; then
  seed="$VL_FUZZ_SEED"
else
  commit="$(git rev-parse --short=7 HEAD 2>/dev/null || echo 1)"
  # libFuzzer takes a seed in 1..2^31-1; seven hex digits fit, and 0 would mean "random".
  seed=$((16#$commit % 2147483647))
  [ "$seed" -eq 0 ] && seed=1
fi
if ! [[ "$seed" =~ ^[0-9]+$ ]] || [ "$seed" -eq 0 ]; then
  echo "fuzz: VL_FUZZ_SEED must be a positive number, not '$seed'" >&2
  exit 1
fi
echo "fuzz: seed $seed (VL_FUZZ_SEED=$seed scripts/fuzz.sh $SECONDS_EACH repeats this run)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for fuzzer in "${fuzzers[@]}"; do
  name="$(basename "$fuzzer")"
  seeds="fuzz/corpus/${name%Fuzzer}"
  mkdir -p "$scratch/$name"
  echo "fuzz: $name for ${SECONDS_EACH}s"
  args=("$scratch/$name")
  [ -d "$seeds" ] && args+=("$seeds")
  "$fuzzer" -seed="$seed" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$scratch/$name-" "${args[@]}" 2>"$scratch/$name.log" || {
      tail -40 "$scratch/$name.log" >&2
      mkdir -p build/fuzz-artifacts && cp "$scratch/$name"-* build/fuzz-artifacts/ 2>/dev/null || true
      echo "fuzz: $name found a failure (inputs kept in build/fuzz-artifacts; $fuzzer FILE replays one," >&2
      echo "fuzz: VL_FUZZ_SEED=$seed scripts/fuzz.sh $SECONDS_EACH repeats the search)" >&2
      exit 1
    }
  grep -E '^Done [0-9]+ runs' "$scratch/$name.log" | sed "s/^/fuzz: $name: /" || true
done
echo "fuzz: all fuzzers ran clean"
