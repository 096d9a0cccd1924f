#!/usr/bin/env bash
# The real program in its own X server, against what happens to windows
# from outside: another client destroys a window (xdotool windowclose does
# XDestroyWindow), the X server dies, a signal arrives.
#   window_faults.sh CASE PATH/TO/rollumo
# CASE: destroyed-play-window, destroyed-warning-box,
#       destroyed-window-under-box, x-server-killed, TERM, INT, HUP
set -euo pipefail

case_name=${1:?usage: window_faults.sh CASE PATH/TO/rollumo}
game=${2:?usage: window_faults.sh CASE PATH/TO/rollumo}
. "$(dirname "$0")/x_session.sh"
start_x
start_game "$game"
start=$(window "Main Screen")

# Play! with no difficulty chosen opens the warning box.
warn() {
    click "$start" 272 232    # Play!
    window "Difficulty"
}

expect_status() { # STATUS WHAT
    [ "$game_status" -eq "$1" ] || fail "$2: exit status $game_status, want $1: $(cat "$work/game.log")"
}

case $case_name in
destroyed-play-window)
    # The play window is the only screen loaded: destroying it is closing
    # the last window, and the program ends.
    click "$start" 392 112    # Easy
    click "$start" 272 232    # Play!
    play=$(window "Rollumo")
    sleep 0.3
    xdotool windowclose "$play"
    game_ends
    expect_status 0 "after the play window was destroyed"
    ;;
destroyed-warning-box)
    # A destroyed box counts as answered: the start screen takes clicks
    # again, and Quit ends the program.
    box=$(warn)
    xdotool windowclose "$box"
    sleep 0.3
    click "$start" 424 296    # Quit
    game_ends
    expect_status 0 "Quit after the warning box was destroyed"
    ;;
destroyed-window-under-box)
    # The start window goes while the box is open; answering the box lets
    # its close through, and it was the last screen.
    box=$(warn)
    xdotool windowclose "$start"
    sleep 0.3
    kill -0 "$game_pid" 2> /dev/null || fail "the program ended while its box was open"
    xdotool windowfocus "$box" key Return
    game_ends
    expect_status 0 "after the box was answered"
    ;;
x-server-killed)
    sleep 0.3
    kill "$xvfb_pid"
    xvfb_pid=""
    game_ends
    expect_status 1 "after the X server was killed"
    grep -q "X11 connection broke" "$work/game.log" || fail "no word of the lost display: $(cat "$work/game.log")"
    ;;
TERM | INT | HUP)
    # The default action: the program ends at once by that signal, with no
    # core dump and nothing to save.
    click "$start" 392 112    # Easy
    click "$start" 272 232    # Play!
    window "Rollumo" > /dev/null
    kill -s "$case_name" "$game_pid"
    game_ends
    expect_status $((128 + $(kill -l "$case_name"))) "after SIG$case_name"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS"
