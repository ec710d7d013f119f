#!/usr/bin/env bash
# Draws the frame benchmarks of bench/RenderBench.cpp (an empty frame, 1,000
# and 20,000 moving 64-px sprites, 1280 x 720) with Vorlane, SFML and LÖVE on
# Mesa's llvmpipe, one core, no rasteriser threads, and prints one table: the
# lowest CPU time per frame over all repetitions, with the wall time of that
# repetition. Programs alternate round by round, so a slow spell of the
# machine hits all of them.
#
#   scripts/bench-peers.sh            # 3 rounds of 3 repetitions, core 3
#   ROUNDS=6 REPS=2 BENCH_CPU=5 scripts/bench-peers.sh
#
# Installs libsfml-dev, love and xvfb when missing (as root, or with sudo).
# Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."

ROUNDS=${ROUNDS:-3}
REPS=${REPS:-3}
MIN_TIME=${MIN_TIME:-0.5}
BENCH_CPU=${BENCH_CPU:-3}
COUNTS="0 1000 20000"
BUILD=build/release

if [[ "${1:-}" != "--inner" ]]; then
    missing=()
    dpkg -s libsfml-dev >/dev/null 2>&1 || missing+=(libsfml-dev)
    command -v love >/dev/null || missing+=(love)
    command -v xvfb-run >/dev/null || missing+=(xvfb xauth)
    if ((${#missing[@]})); then
        sudo_=""
        [[ $(id -u) -eq 0 ]] || sudo_=sudo
        $sudo_ env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}"
    fi
    cmake --preset release -DVL_BUILD_PEER_BENCH=ON >/dev/null
    cmake --build --preset release -j4 --target vl_bench vl_peer_sfml
    # SFML and LÖVE need an X display for their GL context; they draw off
    # screen all the same. -noreset keeps the server between programs.
    exec xvfb-run -a -s "-screen 0 1280x720x24 -noreset" "$0" --inner
fi

export LP_NUM_THREADS=0 LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
pin=(taskset -c "$BENCH_CPU")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

vorlane() {
    "${pin[@]}" "$BUILD/bench/vl_bench" --benchmark_filter='^BM_(EmptyFrame|MovingSpritesFrame/(1000|20000))$' \
        --benchmark_repetitions="$REPS" --benchmark_min_time="$MIN_TIME" \
        --benchmark_out="$out/vl.json" --benchmark_out_format=json >/dev/null
    python3 - "$out/vl.json" <<'PY'
import json, sys
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    count = 0 if b["run_name"] == "BM_EmptyFrame" else int(b["run_name"].split("/")[1])
    k = scale[b["time_unit"]]
    print(count, b["cpu_time"] * k, b["real_time"] * k)
PY
}

for round in $(seq "$ROUNDS"); do
    echo "round $round of $ROUNDS" >&2
    vorlane | sed 's/^/vorlane /' >>"$out/all"
    "${pin[@]}" "$BUILD/bench/peers/vl_peer_sfml" --reps "$REPS" --min-time "$MIN_TIME" $COUNTS |
        sed 's/^/sfml /' >>"$out/all"
    "${pin[@]}" "$BUILD/bench/peers/vl_peer_sfml" --batched --reps "$REPS" --min-time "$MIN_TIME" $COUNTS |
        sed 's/^/sfml-vertexarray /' >>"$out/all"
    VL_PEER_COUNTS="$COUNTS" VL_PEER_REPS="$REPS" VL_PEER_MIN_TIME="$MIN_TIME" "${pin[@]}" love bench/peers/love |
        sed 's/^/love /' >>"$out/all"
    # The same with a depth-stencil buffer cleared every frame, as Vorlane's surface.
    "${pin[@]}" "$BUILD/bench/peers/vl_peer_sfml" --depth-stencil --reps "$REPS" --min-time "$MIN_TIME" $COUNTS |
        sed 's/^/sfml+ds /' >>"$out/all"
    VL_PEER_DEPTH_STENCIL=1 VL_PEER_COUNTS="$COUNTS" VL_PEER_REPS="$REPS" VL_PEER_MIN_TIME="$MIN_TIME" \
        "${pin[@]}" love bench/peers/love | sed 's/^/love+ds /' >>"$out/all"
done

python3 - "$out/all" <<'PY'
import sys
best = {}
for line in open(sys.argv[1]):
    lib, count, cpu, wall = line.split()
    key = (lib, int(count))
    if key not in best or float(cpu) < best[key][0]:
        best[key] = (float(cpu), float(wall))
libs = ["vorlane", "sfml", "sfml-vertexarray", "love", "sfml+ds", "love+ds"]
names = {0: "empty frame", 1000: "1,000 moving 64-px sprites", 20000: "20,000 moving 64-px sprites"}
print("us per frame, CPU (wall), lowest of all repetitions")
print("| case | " + " | ".join(libs) + " |")
print("|---|" + "---|" * len(libs))
for count, name in names.items():
    cells = [("%.0f (%.0f)" % best[(l, count)]) if (l, count) in best else "-" for l in libs]
    print("| " + name + " | " + " | ".join(cells) + " |")
PY
