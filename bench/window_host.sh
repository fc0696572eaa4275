#!/usr/bin/env bash
# The window host's cost: the title in a window under Xvfb for 10 s at three window sizes,
# printed as `window WxH fps: F, cpu: C, peak rss MB: R` (C in cores).
# Usage: bench/window_host.sh [moonbloom binary] (default: the default preset's build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="$(realpath "${1:-$root/build/default/desktop/moonbloom}")"

# On a screen of its own, big enough that no window is shrunk to fit it.
if [[ -z "${MOONBLOOM_BENCH_SCREEN:-}" ]]; then
    MOONBLOOM_BENCH_SCREEN=1 exec xvfb-run -a -s "-screen 0 2880x1620x24 -nolisten tcp" \
        "$0" "$binary"
fi

seconds=10
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Shots mark the start and the end of the measured seconds; the game draws one frame a tick.
cat >"$work/title.script" <<SCRIPT
wait 4.5
shot $work/start.png
wait $seconds
shot $work/end.png
wait 1
quit
SCRIPT

# CPU seconds (user + system) the process has used so far.
cpu_seconds() {
    awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

wait_for() {
    while [[ ! -s "$1" ]]; do
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.01
    done
}

measure() {
    local size="$1"
    rm -f "$work"/start.png "$work"/end.png
    "$binary" --size "$size" --mute --seed 1 --data-dir "$work/data" --log "$work/log" \
        --script "$work/title.script" &
    local pid=$!
    wait_for "$work/start.png" "$pid" || { echo "window $size: the host did not start"; return 1; }
    local cpu0 start
    cpu0="$(cpu_seconds "$pid")"
    start="$(stat -c %.9Y "$work/start.png")"
    wait_for "$work/end.png" "$pid" || { echo "window $size: the host stopped early"; return 1; }
    local cpu1 end rss
    cpu1="$(cpu_seconds "$pid")"
    end="$(stat -c %.9Y "$work/end.png")"
    rss="$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$pid/status")"
    wait "$pid"
    awk -v f="$((seconds * 60))" -v s="$start" -v e="$end" -v c0="$cpu0" -v c1="$cpu1" \
        -v r="$rss" -v size="$size" \
        'BEGIN { printf "window %s fps: %.1f, cpu: %.2f, peak rss MB: %.0f\n", size, f / (e - s), (c1 - c0) / (e - s), r }'
}

for size in 1024x768 1920x1080 2560x1440; do measure "$size"; done
