#!/usr/bin/env bash
# The real program in its own X server: Easy, Help, Play!, a held arrow
# that moves the ball, then Okay on the help screen and Quit on the start
# screen, after which the program must exit 0 by itself.
set -euo pipefail

game=${1:?usage: smoke_real_window.sh PATH/TO/rollumo}
for tool in Xvfb xdotool import convert; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done

# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# The ball's vertical centre: the mean row of pure red pixels in the
# column where the ball starts (the labels above it are left out).
ball_row() {
    import -window "$1" "$work/shot.png"
    convert "$work/shot.png" -crop 40x500+36+140 +repage txt:- |
        awk -F'[ ,:]+' '/#FF0000/ { sum += $2; n++ } END { if (n < 100) print -1; else printf "%d\n", 140 + sum / n }'
}

"$game" > "$work/game.log" 2>&1 &
game_pid=$!

start=$(window "Main Screen")
click "$start" 392 112    # Easy
click "$start" 108 296    # Help
help=$(window "Help")
xdotool windowraise "$start"
click "$start" 272 232    # Play!
gone "Main Screen"
play=$(window "Rollumo")
sleep 0.3

before=$(ball_row "$play")
[ "$before" -gt 0 ] || fail "no ball on the play screen"
xdotool keydown Down
sleep 0.7
xdotool keyup Down
sleep 0.2
after=$(ball_row "$play")
echo "ball centre row: $before, after a held Down arrow: $after"
[ "$after" -gt $((before + 40)) ] || fail "the ball did not move down (row $before -> $after)"

# Okay brings back a start screen; its Quit ends the program.
xdotool windowraise "$help"
click "$help" 248 280     # Okay
start=$(window "Main Screen")
xdotool windowraise "$start"
click "$start" 424 296    # Quit

for _ in $(seq 100); do kill -0 "$game_pid" 2> /dev/null || break; sleep 0.05; done
kill -0 "$game_pid" 2> /dev/null && fail "the program did not end after Quit"
set +e
wait "$game_pid"
code=$?
set -e
game_pid=""
[ "$code" -eq 0 ] || fail "the program exited with $code: $(cat "$work/game.log")"
echo "PASS"
