#!/usr/bin/env bash
# What --ghost costs a player: six played sessions of the real game side
# by side, each in an X server of its own and driven alike, three plain and
# three with a ghost that rolls up and down a lane of its own the whole
# time, started in turn. Prints the CPU of each (% of one core over the
# session, all threads, from the kernel's scheduler statistics), the
# game's, its X server's and their sum (the frames' cost is shared between
# the two), the run-to-run noise of the sums and the difference between
# the means of the sums.
# Usage: bench/qt/ghost_cost.sh [BUILD_DIR] [SECONDS]   (default: build, 60)
# SCALE=X runs every session with --scale X.
set -euo pipefail

build=${1:-build}
seconds=${2:-60}
game=$build/app/rollumo
[ -x "$game" ] || { echo "ghost_cost.sh: $game: not built" >&2; exit 1; }

. "$(dirname "$0")/x_sessions.sh"

# The ghost: Play! on Easy, then down and up the free column by the start,
# never touching a wall, for longer than any session.
{
    printf 'click frmstart.opt(0)\nclick frmstart.cmdplay\n'
    for _ in $(seq 200); do printf 'keydown 40\ntick 60\nkeyup 40\nkeydown 38\ntick 60\nkeyup 38\n'; done
} > "$work/ghost.sim"

names=(plain1 ghost1 plain2 ghost2 plain3 ghost3)
declare -A cpu_of
for name in "${names[@]}"; do
    start_x "$name"
    args=()
    [ -n "${SCALE:-}" ] && args=(--scale "$SCALE")
    [[ $name == ghost* ]] && args+=(--ghost "$work/ghost.sim")
    launch "$name" "$game" "${args[@]}"
done
for name in "${names[@]}"; do
    start_game "${display_of[$name]}" "$(wait_window "${display_of[$name]}" "Main Screen")" "${SCALE:-1}"
done

declare -A c0 x0
s0=$(date +%s%N)
for name in "${names[@]}"; do
    c0[$name]=$(cpu_ns "${pid_of[$name]}")
    x0[$name]=$(cpu_ns "${xserver_of[$name]}")
done
play_together "$seconds" "${names[@]}"
s1=$(date +%s%N)
still_running "${names[@]}"
for name in "${names[@]}"; do
    cpu_of[$name]=$(awk -v c0="${c0[$name]}" -v c1="$(cpu_ns "${pid_of[$name]}")" \
        -v x0="${x0[$name]}" -v x1="$(cpu_ns "${xserver_of[$name]}")" -v t="$((s1 - s0))" \
        'BEGIN { printf "%.2f %.2f", 100 * (c1 - c0) / t, 100 * (x1 - x0) / t }')
done

for name in "${names[@]}"; do echo "$name ${cpu_of[$name]}"; done |
awk -v secs="$(( (s1 - s0) / 1000000000 ))" '
    {
        group = substr($1, 1, length($1) - 1); i = ++n[group]
        game[group, i] = $2; x[group, i] = $3; v[group, i] = $2 + $3
        printf "%-7s game %6.2f  X server %6.2f  total %6.2f\n", $1, $2, $3, $2 + $3
    }
    function spread(g,   i, lo, hi) {
        lo = hi = v[g, 1]
        for (i = 2; i <= n[g]; i++) { if (v[g, i] < lo) lo = v[g, i]; if (v[g, i] > hi) hi = v[g, i] }
        return hi - lo
    }
    function mean(a, g,   i, sum) { for (i = 1; i <= n[g]; i++) sum += a[g, i]; return sum / n[g] }
    END {
        printf "over %d s, %% of one core; means:  plain game %.2f + X %.2f = %.2f;  --ghost game %.2f + X %.2f = %.2f\n",
            secs, mean(game, "plain"), mean(x, "plain"), mean(v, "plain"), mean(game, "ghost"), mean(x, "ghost"), mean(v, "ghost")
        noise = spread("plain") > spread("ghost") ? spread("plain") : spread("ghost")
        printf "run-to-run noise of the totals (largest spread within a group): %.2f points\n", noise
        printf "--ghost minus plain, totals: %+.2f points (game %+.2f, X server %+.2f)\n",
            mean(v, "ghost") - mean(v, "plain"), mean(game, "ghost") - mean(game, "plain"), mean(x, "ghost") - mean(x, "plain")
    }'
