#!/usr/bin/env bash
# How long the game takes to replay the whole Easy game
# (tests/scripts/full_game_easy.sim, which ends with Quit Game) at --speed 0
# in offscreen windows, from start-up to exit, over several runs. The
# target: under 0.5 s.
# Usage: bench/replay_speed.sh [BUILD_DIR] [RUNS]   (default: build, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-10}
game=$build/app/rollumo
[ -x "$game" ] || { echo "not built: $game" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
script=tests/scripts/full_game_easy.sim
ticks=$(awk '$1 == "tick" { n += (NF == 2 ? $2 : 1) } END { print n }' "$script")

for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    "$game" --replay "$script" --speed 0 > /dev/null
    t1=$(date +%s%N)
    echo $(( (t1 - t0) / 1000 ))
done | sort -n > "$work/times"

awk -v ticks="$ticks" -v runs="$runs" '{ t[NR] = $1 / 1e6 } END {
    printf "whole Easy game (%d ticks, %.1f s of play) at --speed 0, start-up to exit, %d runs:\n", ticks, ticks / 64, runs
    printf "  min %.3f s, median %.3f s, max %.3f s (target: under 0.5 s)\n", t[1], t[int((NR + 1) / 2)], t[NR]
    if (t[NR] >= 0.5) { print "REPLAY SPEED: a run took 0.5 s or more"; exit 1 }
}' "$work/times"
