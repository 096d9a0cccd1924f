#!/usr/bin/env bash
# rollumo --demo in an X server of its own: its windows' captions say it is
# a demo; an arrow the player holds while it plays changes nothing, and
# once its game-over window shows the player has the program, under the
# screens' own captions: Main Menu, then Quit on the start screen, ends it.
# Escape, in the middle of a demo, leaves it for a fresh start screen from
# which the player plays.
set -euo pipefail

game=${1:?usage: demo_takeover.sh PATH/TO/rollumo ROUTES_DIR}
routes=${2:?usage: demo_takeover.sh PATH/TO/rollumo ROUTES_DIR}

# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
# What the game says is checked below; a sanitizer build's list of the
# leak suppressions it used is not the game's.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# Quit on the start screen: the program $game_pid ends with 0, and its LOG
# is empty.
quit_quietly() { # LOG WHO
    click "$(window "Main Screen")" 424 296    # Quit
    ended "$game_pid"
    game_pid=""
    [ "$code" -eq 0 ] || fail "$2 exited with $code: $(cat "$1")"
    [ ! -s "$1" ] || fail "the game said: $(head -n 3 "$1")"
}

# At 8 times the pace: the Impossible route's 1439 ticks in under 3 s.
"$game" --demo impossible --speed 8 --record "$work/rec.sim" > "$work/game.log" 2>&1 &
game_pid=$!
# At this pace the demo may be over before the window is found: either caption.
play=$(window "Rollumo( - demo, Escape to leave)?")
xdotool windowfocus --sync "$play" keydown Up
sleep 0.5
xdotool keyup Up
over=$(window "Game Over")
click "$over" 176 328     # Main Menu
quit_quietly "$work/game.log" "the program"

# The recording: the route as the build kept it, then the player's clicks.
awk 'on || !/^# / { on = 1; print }' "$routes/impossible.sim" > "$work/route"
awk 'on || !/^# / { on = 1; print }' "$work/rec.sim" > "$work/played"
lines=$(wc -l < "$work/route")
head -n "$lines" "$work/played" | cmp -s - "$work/route" ||
    fail "the demo did not play the route as it is: $(head -n "$lines" "$work/played" | diff "$work/route" - | head -n 4)"
after=$(tail -n +"$((lines + 1))" "$work/played" | grep '^click' | tr '\n' ' ')
[ "$after" = "click frmgameover.cmdmain click frmstart.cmdquit " ] || fail "after the demo, the clicks: $after"
# Escape from the middle of a slow demo: the start screen, the player's;
# Escape is an ordinary key there, and Quit ends the program.
"$game" --demo easy --speed 0.5 > "$work/escape.log" 2>&1 &
game_pid=$!
play=$(window "Rollumo - demo, Escape to leave")
sleep 0.5
xdotool windowfocus --sync "$play" key Escape
start=$(window "Main Screen")
gone "Rollumo - demo, Escape to leave"
xdotool key Escape
sleep 0.3
quit_quietly "$work/escape.log" "after Escape, the program"
echo "PASS"
