#!/usr/bin/env bash
# A played session of the real game under Xvfb, measured as a player's
# machine would see it:
#   - launch to the start window shown (s)
#   - CPU of the running game, averaged over the session (% of one core)
#   - peak resident memory (VmHWM, MB)
#   - the pace: how late each tick of the play screen ran against its due
#     time, after the first second (from rollumo_tick_probe, the same host
#     with a tick log, in a second session beside the first)
# Usage: bench/qt/session.sh [BUILD_DIR] [SECONDS]   (default: build, 60)
set -euo pipefail

build=${1:-build}
seconds=${2:-60}
game=$build/app/rollumo
probe=$build/bench/qt/rollumo_tick_probe
for f in "$game" "$probe"; do [ -x "$f" ] || { echo "session.sh: $f: not built" >&2; exit 1; }; done

. "$(dirname "$0")/x_sessions.sh"

start_x game
start_x probe

# Launch time, measured on the real game.
t0=$(date +%s%N)
launch game "$game"
start_window=$(wait_window "${display_of[game]}" "Main Screen")
t1=$(date +%s%N)

DISPLAY=:${display_of[probe]} "$probe" > "$work/ticks.log" 2> "$work/probe.err" &
pids+=($!)
probe_window=$(wait_window "${display_of[probe]}" "Main Screen")

start_game "${display_of[game]}" "$start_window"
start_game "${display_of[probe]}" "$probe_window"

c0=$(cpu_ticks "${pid_of[game]}")
s0=$(date +%s%N)
play_together "$seconds" game probe
c1=$(cpu_ticks "${pid_of[game]}")
s1=$(date +%s%N)
hwm=$(peak_kb "${pid_of[game]}")
hz=$(getconf CLK_TCK)

awk -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v s0="$s0" -v s1="$s1" -v hz="$hz" -v hwm="$hwm" \
    'BEGIN {
        printf "launch to start window:   %.3f s\n", (t1 - t0) / 1e9
        printf "CPU while playing:        %.2f %% of one core over %.0f s\n", 100 * (c1 - c0) / hz / ((s1 - s0) / 1e9), (s1 - s0) / 1e9
        printf "peak resident memory:     %.1f MB\n", hwm / 1024
    }'
awk '$1 == "tick" {
        n++
        if (n == 1) first = $2
        if ($2 - first < 1e9) next
        late = $3 - $2; m++; sum += late
        if (late > max) max = late
        dropped += $4
        if (n0 == 0) { n0 = n; d0 = $2 }
        dlast = $2; nlast = n
     }
     END {
        printf "ticks logged:             %d (%.3f per second after the first second)\n", n, (nlast - n0) / ((dlast - d0) / 1e9)
        printf "lateness after 1 s:       mean %.3f ms, max %.3f ms (one period: 15.625 ms)\n", sum / m / 1e6, max / 1e6
        printf "ticks dropped:            %d\n", dropped
        if (max > 15625000 || dropped > 0) { print "PACE: a tick was late by more than one period"; exit 1 }
     }' "$work/ticks.log"
