#!/usr/bin/env bash
# Peak resident memory of the host, headless, over the tour and over each level played on its
# own from a fresh start, as the host's --stats prints it:
# `memory tour peak rss MB: R` and `memory level N peak rss MB: R`.
# Usage: bench/memory.sh [moonbloom binary] (default: the default preset's build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="$(realpath "${1:-$root/build/default/desktop/moonbloom}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The tour without its shots; each level: the title, the menu, the carousel turned to it, and
# a minute in it with its own taps of the tour.
grep -v '^shot ' "$root/desktop/tour.script" >"$work/tour.script"
level_script() {
    {
        echo "wait 4"
        echo "tap 707 393"
        echo "wait 2.5"
        for ((i = 1; i < $1; ++i)); do echo "tap 657 112"; echo "wait 1"; done
        echo "tap 514 408"
        echo "wait 60"
    } >"$work/level$1.script"
}

peak() {
    rm -rf "$work/data"
    "$binary" --headless --stats --data-dir "$work/data" --log "$work/log" --script "$1" |
        awk '/^stats: the whole run/ { sub(/.*peak rss /, ""); sub(/ MB.*/, ""); print }'
}

echo "memory tour peak rss MB: $(peak "$work/tour.script")"
for level in 1 2 3 4; do
    level_script "$level"
    echo "memory level $level peak rss MB: $(peak "$work/level$level.script")"
done
