#!/usr/bin/env bash
# What --record costs a player: six played sessions of the real game side
# by side, each in an X server of its own and driven alike, three plain
# and three with --record, started in turn. Prints the CPU of each (% of
# one core over the session), the run-to-run noise (the largest spread
# within the plain or the recorded ones) and the difference between their
# means; the difference must lie within the noise. The recordings must then
# run in rollumo-sim.
# Usage: bench/qt/record_cost.sh [BUILD_DIR] [SECONDS]   (default: build, 60)
set -euo pipefail

build=${1:-build}
seconds=${2:-60}
game=$build/app/rollumo
sim=$build/rollumo-sim
for f in "$game" "$sim"; do [ -x "$f" ] || { echo "record_cost.sh: $f: not built" >&2; exit 1; }; done

. "$(dirname "$0")/x_sessions.sh"

names=(plain1 record1 plain2 record2 plain3 record3)
declare -A cpu_of
for name in "${names[@]}"; do
    start_x "$name"
    args=()
    [[ $name == record* ]] && args=(--record "$work/$name.sim")
    launch "$name" "$game" "${args[@]}"
done
for name in "${names[@]}"; do
    start_game "${display_of[$name]}" "$(wait_window "${display_of[$name]}" "Main Screen")"
done

declare -A c0
s0=$(date +%s%N)
for name in "${names[@]}"; do c0[$name]=$(cpu_ticks "${pid_of[$name]}"); done
play_together "$seconds" "${names[@]}"
s1=$(date +%s%N)
hz=$(getconf CLK_TCK)
for name in "${names[@]}"; do
    cpu_of[$name]=$(awk -v c0="${c0[$name]}" -v c1="$(cpu_ticks "${pid_of[$name]}")" -v hz="$hz" -v s0="$s0" -v s1="$s1" \
        'BEGIN { printf "%.2f", 100 * (c1 - c0) / hz / ((s1 - s0) / 1e9) }')
done

# The recordings must run in rollumo-sim without an error (the game is
# stopped mid-play: its last line may be cut).
for name in record1 record2 record3; do
    kill -TERM "${pid_of[$name]}"
    wait "${pid_of[$name]}" 2> /dev/null || true
    head -n -1 "$work/$name.sim" > "$work/$name.whole.sim"
    "$sim" "$work/$name.whole.sim" > /dev/null 2> "$work/$name.err" && [ ! -s "$work/$name.err" ] ||
        { echo "the recording of $name does not run: $(cat "$work/$name.err")" >&2; exit 1; }
    echo "$name wrote $(grep -vc '^#' "$work/$name.sim") lines, $(wc -c < "$work/$name.sim") bytes"
done

for name in "${names[@]}"; do echo "$name ${cpu_of[$name]}"; done |
awk -v secs="$(( (s1 - s0) / 1000000000 ))" '
    { group = substr($1, 1, length($1) - 1); v[group, ++n[group]] = $2; list[group] = list[group] sprintf(" %.2f", $2) }
    function spread(g,   i, lo, hi) {
        lo = hi = v[g, 1]
        for (i = 2; i <= n[g]; i++) { if (v[g, i] < lo) lo = v[g, i]; if (v[g, i] > hi) hi = v[g, i] }
        return hi - lo
    }
    function mean(g,   i, sum) { for (i = 1; i <= n[g]; i++) sum += v[g, i]; return sum / n[g] }
    END {
        printf "CPU over %d s, %% of one core:  plain%s;  --record%s\n", secs, list["plain"], list["record"]
        noise = spread("plain") > spread("record") ? spread("plain") : spread("record")
        diff = mean("record") - mean("plain")
        printf "run-to-run noise (largest spread within plain or --record): %.2f points\n", noise
        printf "--record minus plain (means %.2f and %.2f):                 %+.2f points\n", mean("record"), mean("plain"), diff
        if (diff > noise || -diff > noise) { print "RECORD COST: the difference is larger than the noise"; exit 1 }
        print "the difference lies within the noise"
    }'
