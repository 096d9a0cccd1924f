#!/usr/bin/env bash
# The real program in its own X server, against what happens to windows
# from outside: another client destroys a window (xdotool windowclose does
# XDestroyWindow), the X server dies, a signal arrives, the script of
# --ghost or --replay is a pipe whose writer holds back its next line.
#   window_faults.sh CASE PATH/TO/rollumo PATH/TO/rollumo-sim
# CASE: destroyed-play-window, destroyed-warning-box,
#       destroyed-window-under-box, x-server-killed, TERM, INT, HUP,
#       ghost-fifo, replay-fifo, ghost-process-substitution
set -euo pipefail

usage="usage: window_faults.sh CASE PATH/TO/rollumo PATH/TO/rollumo-sim"
fault=${1:?$usage}
game=${2:?$usage}
sim=${3:?$usage}
. "$(dirname "$0")/x_session.sh"
xvfb_pid=${pids[0]}

# Every game records; the script of a pipe case comes from a writer that
# holds its pipe open for a minute after its first line.
args=(--record "$work/rec.sim")
held_pipe() { { printf 'click frmstart.opt(0)\n'; exec sleep 60; }; }
case $fault in
ghost-fifo | replay-fifo)
    mkfifo "$work/script.fifo"
    held_pipe > "$work/script.fifo" &
    pids+=($!)
    args+=("--${fault%-fifo}" "$work/script.fifo")
    ;;
ghost-process-substitution)
    exec 4< <(held_pipe)
    pids+=($!)
    args+=(--ghost /dev/fd/4)
    ;;
esac
# A job a script starts in the background ignores SIGINT; the game gets
# the default back, as a terminal would start it.
env --default-signal=INT "$game" "${args[@]}" > "$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
start=$(window "Main Screen")

play() {
    click "$start" 392 112    # Easy
    click "$start" 272 232    # Play!
    window "Rollumo"
}
# Play! with no difficulty chosen opens the warning box.
warn() {
    click "$start" 272 232
    window "Difficulty"
}
exits_with() { # CODE WHAT
    ended "$game_pid"
    [ "$code" -eq "$1" ] || fail "$2: exit status $code, want $1: $(cat "$work/game.log")"
}

case $fault in
destroyed-play-window)
    # The play window is the only screen loaded: destroying it closes the
    # last window, and the program ends.
    window=$(play)
    sleep 0.3
    xdotool windowclose "$window"
    exits_with 0 "after the play window was destroyed"
    ;;
destroyed-warning-box)
    # A destroyed box counts as answered: the start screen takes clicks
    # again, and Quit ends the program.
    box=$(warn)
    xdotool windowclose "$box"
    gone "Difficulty"
    # The X server has the box gone before the game has read that it is:
    # a click until then still meets the box's modal loop, so Quit is
    # clicked again until the game ends (a loaded machine takes a while).
    for _ in $(seq 10); do
        click "$start" 424 296    # Quit
        for _ in $(seq 10); do kill -0 "$game_pid" 2> /dev/null || break 2; sleep 0.1; done
    done
    exits_with 0 "Quit after the warning box was destroyed"
    ;;
destroyed-window-under-box)
    # The start window goes while the box is open; its close waits for the
    # box to be answered, and it was the last screen.
    box=$(warn)
    xdotool windowclose "$start"
    sleep 0.3
    kill -0 "$game_pid" 2> /dev/null || fail "the program ended while its box was open"
    xdotool windowfocus "$box" key Return
    exits_with 0 "after the box was answered"
    ;;
x-server-killed)
    play > /dev/null
    kill "$xvfb_pid"
    exits_with 1 "after the X server was killed"
    grep -qxE "rollumo: lost the display: the X11 connection broke \(error [0-9]+\)" "$work/game.log" ||
        fail "no word of the lost display: $(cat "$work/game.log")"
    grep -q "Did the X11 server die" "$work/game.log" && fail "Qt's own line as well: $(cat "$work/game.log")"
    ;;
TERM | INT | HUP)
    # The program ends its event loop as its own end does, with the status
    # a shell gives a program ended by that signal; its recording holds
    # the ticks played, then a checkpoint, and verifies.
    play > /dev/null
    sleep 0.5
    kill -s "$fault" "$game_pid"
    exits_with $((128 + $(kill -l "$fault"))) "after SIG$fault"
    "$sim" --verify "$work/rec.sim" > /dev/null || fail "the recording does not verify"
    # Whole reads: under pipefail a reader that stops early (grep -q, head)
    # would count the writer's broken pipe.
    [[ "$(tail -n 2 "$work/rec.sim" | sed -n 1p)" =~ ^tick\ [1-9][0-9]*$ ]] &&
        [[ "$(tail -n 1 "$work/rec.sim")" == "# checkpoint "* ]] ||
        fail "the recording does not end on the ticks played and a checkpoint: $(tail -n 2 "$work/rec.sim" | cut -c1-60)"
    ;;
ghost-fifo | replay-fifo | ghost-process-substitution)
    # The start window came though the pipe's next line did not; closed,
    # it ends the program at once (well within the writer's minute), and
    # the recording ends with the close.
    xdotool windowclose "$start"
    for _ in $(seq 40); do kill -0 "$game_pid" 2> /dev/null || break; sleep 0.05; done
    kill -0 "$game_pid" 2> /dev/null && fail "the program still ran 2 s after its window was closed"
    exits_with 0 "after the window was closed"
    [ "$(tail -n 2 "$work/rec.sim" | sed -n 1p)" = "close frmstart" ] ||
        fail "the recording does not end with the close: $(tail -n 2 "$work/rec.sim" | cut -c1-60)"
    ;;
*)
    fail "unknown case $fault"
    ;;
esac
echo "PASS"
