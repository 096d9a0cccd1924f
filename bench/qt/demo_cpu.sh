#!/usr/bin/env bash
# CPU of rollumo --demo beside a game played by hand, side by side: two
# games at the same time, each in an X server of its own,
#   - rollumo --demo (Easy, at the game's pace), which replays its route;
#   - rollumo on Easy, with an arrow held now and then (as cpu_side.sh).
# Measured over the same SECONDS once both play windows show (the Easy
# route takes 24.5 s of play, and the player's last round may run 3 s
# over: 18 at most), each as % of one core: the game (all its threads),
# its X server, and the sum of both (only the sum compares: the transport
# moves work between client and server), then the demo's ratio to the
# played game and each one's peak resident memory. The demo's ball rolls
# all the time; the player's rests between rounds.
# Usage: bench/qt/demo_cpu.sh [BUILD_DIR] [SECONDS]   (default: build, 18)
set -euo pipefail

build=${1:-build}
seconds=${2:-18}
game=$build/app/rollumo
[ -x "$game" ] || { echo "demo_cpu.sh: $game: not built" >&2; exit 1; }
[ "$seconds" -le 18 ] || { echo "demo_cpu.sh: the Easy demo plays for 24.5 s; measure 18 s at most" >&2; exit 2; }

. "$(dirname "$0")/x_sessions.sh"
demo_window="Rollumo - demo, Escape to leave" # the demo's play window

start_x demo
start_x played
launch played "$game"
played_start=$(wait_window "${display_of[played]}" "Main Screen")
launch demo "$game" --demo
start_game "${display_of[played]}" "$played_start"
wait_window "${display_of[demo]}" "$demo_window" > /dev/null
sleep 1   # past the start-up work of both

read -r d0 xd0 p0 xp0 s0 <<< "$(sessions_cpu_ns demo played)"
play_for "${display_of[played]}" "$seconds"
read -r d1 xd1 p1 xp1 s1 <<< "$(sessions_cpu_ns demo played)"
still_running demo played
[ -n "$(find_window "${display_of[demo]}" "$demo_window")" ] || { echo "demo_cpu.sh: the demo left its play window early" >&2; exit 1; }

awk -v d="$((d1 - d0))" -v xd="$((xd1 - xd0))" -v p="$((p1 - p0))" -v xp="$((xp1 - xp0))" -v t="$((s1 - s0))" \
    -v dm="$(peak_kb "${pid_of[demo]}")" -v pm="$(peak_kb "${pid_of[played]}")" \
    'BEGIN {
        printf "over %.1f s, %% of one core:       client  X server   total\n", t / 1e9
        row("rollumo --demo (Easy):", d, xd, dm)
        row("rollumo, Easy, played:", p, xp, pm)
        printf "demo / played:  %.2f client, %.2f total\n", d / p, (d + xd) / (p + xp)
    }
    function row(name, c, x, kb) {
        printf "  %-24s %6.2f %%  %6.2f %%  %6.2f %%   peak RSS %6.1f MB\n", name, 100 * c / t, 100 * x / t,
               100 * (c + x) / t, kb / 1024
    }'
