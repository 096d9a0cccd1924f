#!/usr/bin/env bash
# Where the running game spends its CPU: plays Easy under Xvfb as
# cpu_side.sh does, records it with `perf record -g` for a while, and
# prints the top entries of `perf report --sort dso,sym`: self time, then
# time with callees (call stacks unwound from DWARF, as Debian's Qt has
# no frame pointers).
# Usage: bench/qt/profile_game.sh [BUILD_DIR] [SECONDS] [TOP]   (default: build, 20, 30)
# The recording stays in $PERF_DATA when that is set.
set -euo pipefail

build=${1:-build}
seconds=${2:-20}
top=${3:-30}
game=$build/app/rollumo
command -v perf > /dev/null || { echo "profile_game.sh: perf: not installed (linux-perf)" >&2; exit 1; }
for f in "$game"; do [ -x "$f" ] || { echo "profile_game.sh: $f: not built" >&2; exit 1; }; done

. "$(dirname "$0")/x_sessions.sh"
data=${PERF_DATA:-$work/perf.data}

start_x game
launch game "$game"
game_pid=${pid_of[game]}
start_game "$display" "$(wait_window "$display" "Main Screen")"
sleep 1

perf record -q -F 4999 --call-graph dwarf,32768 -o "$data" -p "$game_pid" -- sleep "$seconds" > /dev/null 2>&1 &
perf_pid=$!
play_for "$display" "$seconds"
wait "$perf_pid" || true
report() {
    perf report -i "$data" "$@" --sort dso,sym --stdio -g none 2> /dev/null | grep -E '^ +[0-9.]+%' | head -n "$top" || true
}
echo "== self"
report --no-children
echo "== with callees"
report --children
