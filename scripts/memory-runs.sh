#!/usr/bin/env bash
# What players run: the windowed desktop shell (SDL2 and Mesa's OpenGL on an
# Xvfb display) through whole --autoplay runs, every mode twice in a row, one
# process per theme, the themes side by side. Prints, per theme, each run's
# resident size when it is back at the mode choice, the process's peak so far
# and the frame times of the run (the shell's --stats), then the peak
# resident size sampled every half second. Not part of the test command.
#
#   scripts/memory-runs.sh                       # plain, biscuit, corn; 1280x720
#   THEMES=corn RUNS=diff,diff,diff SIZE=2400x1080 scripts/memory-runs.sh
#
# Installs xvfb when missing (as root, or with sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

THEMES=${THEMES:-plain biscuit corn}
# Mistakes: the themed results' share button opens no panel, so a run that
# shares (clean) would wait there for ever.
RUNS=${RUNS:-diff:mistakes,line:mistakes,sort:mistakes,diff:mistakes,line:mistakes,sort:mistakes}
SIZE=${SIZE:-1280x720}
BUILD=${BUILD:-build/release}
OUT=${OUT:-/tmp/vl-memory-runs}

runs=$(tr ',' '\n' <<<"$RUNS" | wc -l)
# One theme's process, on a display of its own (windows sharing one would take
# the focus from each other, and a window without it is in the background):
# ends once the bot is back at the mode choice after the last run (a window
# stays open otherwise) or gave up.
if [[ "${1:-}" == "--inner" ]]; then
    theme=$2 log="$OUT/$2.log" samples="$OUT/$2.rss"
    : >"$samples"
    # Settings of its own: --theme is kept in the settings file for good.
    XDG_DATA_HOME="$OUT/data-$theme" \
        "$BUILD/shell/vorlane" --size "$SIZE" --theme "$theme" --stats --autoplay "$RUNS" >"$log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        awk '/^VmRSS/ {print $2}' "/proc/$pid/status" >>"$samples" 2>/dev/null || true
        if (($(grep -c '^shell: back at the mode choice: ' "$log") >= runs)) || grep -q 'gave up' "$log"; then
            kill "$pid"
            break
        fi
        sleep 0.5
    done
    status=0
    wait "$pid" || status=$?
    # 143: ended here (SIGTERM); anything else is the shell's own end.
    echo "exit status $status" >>"$log"
    exit 0
fi

if ! command -v xvfb-run >/dev/null; then
    sudo_=""
    [[ $(id -u) -eq 0 ]] || sudo_=sudo
    $sudo_ env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y xvfb xauth
fi
cmake --preset release >/dev/null
cmake --build --preset release -j4 --target vorlane vl_content
mkdir -p "$OUT"
for theme in $THEMES; do
    xvfb-run -a -s "-screen 0 2730x1536x24" "$0" --inner "$theme" &
    sleep 3  # xvfb-run -a picks the first free display: one at a time
done
wait

for theme in $THEMES; do
    echo "== $theme ($SIZE, $RUNS)"
    grep -E '^autoplay: .* (finished|gave up)|^shell: (at|back at) the mode choice|^shell: frame times until back|^exit status' \
        "$OUT/$theme.log" | sed -e 's/; the renderer holds/;/' -e 's/ and 0 depth-stencil buffers of 0.0 MB//'
    sort -n "$OUT/$theme.rss" | tail -1 | awk '{printf "peak resident (sampled): %d MB\n", $1 / 1024}'
done
