#!/usr/bin/env bash
# The game's CPU beside a toolkit-free X client doing the same work, side
# by side, each in an X server of its own, in both levels:
#   - the game: rollumo_frame_probe (the game played by a hand of its own:
#     down, up, a rest, over and over; in level 2 after rolling into the
#     exit);
#   - equal_work_client replaying the game's own frames, recorded first by
#     the probe (--trace): the same rectangles in every frame, flat colours,
#     PutImage with no shared memory, 64 frames a second.
# The CPU of each program and of its X server (all threads, the kernel's
# scheduler statistics) over SECONDS, the ratio of the two sums, RUNS runs
# a level, their range, and the load average at each run's end.
# Usage: bench/qt/equal_work.sh [BUILD_DIR] [SECONDS] [RUNS]   (default: build, 30, 3)
set -euo pipefail

build=${1:-build}
seconds=${2:-30}
runs=${3:-3}
probe=$build/bench/qt/rollumo_frame_probe
client=$build/bench/qt/equal_work_client
trace_probe=${TRACE_PROBE:-$probe} # the game that records the frames, when another is measured
for f in "$probe" "$client" "$trace_probe"; do
    [ -x "$f" ] || { echo "equal_work.sh: $f: not built" >&2; exit 1; }
done

. "$(dirname "$0")/x_sessions.sh"

for level in 1 2; do
    start_x trace$level
    DISPLAY=:$display timeout 120 "$trace_probe" --level "$level" --ticks 960 --trace "$work/trace$level.txt" \
        > /dev/null 2> "$work/trace$level.log" || true
    kill "${xserver_of[trace$level]}"
    [ -s "$work/trace$level.txt" ] || { echo "equal_work.sh: no trace:" >&2; cat "$work/trace$level.log" >&2; exit 1; }
    awk -v l="$level" 'NR > 1 { f++; r += $2 } END { printf "level %d trace: %d frames, %.1f rectangles a frame\n", l, f, r / f }' \
        "$work/trace$level.txt"
done

for level in 1 2; do
    ratios=()
    for run in $(seq "$runs"); do
        start_x game
        start_x client
        launch game "$probe" --level "$level" --ticks $(((seconds + 10) * 64))
        launch client "$client" "$work/trace$level.txt"
        wait_window "${display_of[game]}" Rollumo > /dev/null
        wait_window "${display_of[client]}" equal_work_client > /dev/null
        sleep 5 # past the start-up and the probe's warm-up
        read -r g0 xg0 c0 xc0 t0 <<< "$(sessions_cpu_ns game client)"
        sleep "$seconds"
        read -r g1 xg1 c1 xc1 t1 <<< "$(sessions_cpu_ns game client)"
        still_running game client
        ratio=$(awk -v g=$((g1 - g0)) -v xg=$((xg1 - xg0)) -v c=$((c1 - c0)) -v xc=$((xc1 - xc0)) -v t=$((t1 - t0)) \
            -v l="$level" -v r="$run" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
                printf "level %d run %d: %% of one core: game %.2f + X %.2f = %.2f, client %.2f + X %.2f = %.2f, ratio %.2f (load %s)\n",
                    l, r, 100 * g / t, 100 * xg / t, 100 * (g + xg) / t, 100 * c / t, 100 * xc / t, 100 * (c + xc) / t,
                    (g + xg) / (c + xc), load > "/dev/stderr"
                printf "%.2f\n", (g + xg) / (c + xc) }')
        ratios+=("$ratio")
        run_pids=("${pid_of[game]}" "${pid_of[client]}" "${xserver_of[game]}" "${xserver_of[client]}")
        kill "${run_pids[@]}" 2> /dev/null || true
        wait "${run_pids[@]}" 2> /dev/null || true
    done
    printf '%s\n' "${ratios[@]}" | sort -n | awk -v l="$level" '{ v[NR] = $1 } END {
        printf "level %d: the game / the equal-work client: %.2f to %.2f (%d runs)\n", l, v[1], v[NR], NR }'
done
