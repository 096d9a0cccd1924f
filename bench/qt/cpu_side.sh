#!/usr/bin/env bash
# CPU of the game beside the floor of any 64 Hz Qt window, measured side by
# side: three programs at the same time, each in an X server of its own,
#   - the game, playing Easy, with an arrow held now and then so that the
#     ball moves and rests;
#   - bare_window --partial: a bare window of the same size repainting one
#     35x33 rectangle per 1/64 s (the floor);
#   - bare_window --full: the same window repainting all of itself.
# Prints each one's CPU in % of one core (all its threads, from the
# kernel's scheduler statistics), its X server's CPU over the same
# interval and the sum of both (the transport moves work between client
# and server, so only the total compares), the game's ratios to the floor
# and to the full repaint, and the peak resident memory of each.
# Usage: bench/qt/cpu_side.sh [BUILD_DIR] [SECONDS]   (default: build, 60)
# The game sends its frames without MIT-SHM; FLOOR_ENV=QT_XCB_NO_MITSHM=1
# runs both bare windows that way too (FLOOR_ENV: VAR=VALUE words).
set -euo pipefail

build=${1:-build}
seconds=${2:-60}
game=$build/app/rollumo
bare=$build/bench/qt/bare_window
for f in "$game" "$bare"; do [ -x "$f" ] || { echo "cpu_side.sh: $f: not built" >&2; exit 1; }; done

. "$(dirname "$0")/x_sessions.sh"

start_x game
start_x floor
start_x full
launch game "$game"
launch floor env ${FLOOR_ENV:-} "$bare" --partial
launch full env ${FLOOR_ENV:-} "$bare" --full

start_game "${display_of[game]}" "$(wait_window "${display_of[game]}" "Main Screen")"
wait_window "${display_of[floor]}" bare_window > /dev/null
wait_window "${display_of[full]}" bare_window > /dev/null
sleep 1   # past the start-up work of all three

read -r g0 xg0 f0 xf0 w0 xw0 s0 <<< "$(sessions_cpu_ns game floor full)"
play_for "${display_of[game]}" "$seconds"
read -r g1 xg1 f1 xf1 w1 xw1 s1 <<< "$(sessions_cpu_ns game floor full)"
still_running game floor full

awk -v g="$((g1 - g0))" -v f="$((f1 - f0))" -v w="$((w1 - w0))" -v t="$((s1 - s0))" \
    -v xg="$((xg1 - xg0))" -v xf="$((xf1 - xf0))" -v xw="$((xw1 - xw0))" \
    -v gm="$(peak_kb "${pid_of[game]}")" -v fm="$(peak_kb "${pid_of[floor]}")" -v wm="$(peak_kb "${pid_of[full]}")" \
    'BEGIN {
        printf "over %.1f s, %% of one core:            client  X server   total\n", t / 1e9
        row("game (Easy, playing):", g, xg, gm)
        row("bare window, 35x33 (floor):", f, xf, fm)
        row("bare window, full repaint:", w, xw, wm)
        printf "game / floor:  %.2f client, %.2f total\n", g / f, (g + xg) / (f + xf)
        printf "game / full:   %.2f client, %.2f total\n", g / w, (g + xg) / (w + xw)
    }
    function row(name, c, x, kb) {
        printf "  %-28s %6.2f %%  %6.2f %%  %6.2f %%   peak RSS %6.1f MB\n", name, 100 * c / t, 100 * x / t,
               100 * (c + x) / t, kb / 1024
    }'
