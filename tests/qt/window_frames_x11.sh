#!/usr/bin/env bash
# What the windows ask of an X11 window manager: the fixed-size screens no
# resize and no maximise, the warning box not even minimise. And --scale
# too large for the screen: one line on standard error, then the game as
# asked.
set -euo pipefail

game=${1:?usage: window_frames_x11.sh PATH/TO/rollumo}
command -v xprop > /dev/null || { echo "FAIL: xprop is not installed (x11-utils)" >&2; exit 1; }
xvfb_screen=1280x1024x24
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# _MOTIF_WM_HINTS: flags (functions and decorations), functions (move 4,
# minimise 8, close 32), decorations (border 2, title 8, menu 16,
# minimise 32); no resize (2, 4) and no maximise (16, 64).
hints() { xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //'; }
expect_hints() { # WINDOW-ID WHAT EXPECTED
    local got
    got=$(hints "$1")
    [ "$got" = "$3" ] || fail "$2 asks for '$got', not '$3'"
    echo "$2: $got"
}
screen_hints="0x3, 0x2c, 0x3a, 0x0, 0x0"
box_hints="0x3, 0x24, 0x1a, 0x0, 0x0"

"$game" > "$work/game.log" 2>&1 &
game_pid=$!
start=$(window "Main Screen")
expect_hints "$start" "the start screen" "$screen_hints"
click "$start" 272 232 # Play! with no difficulty
box=$(window "Difficulty")
expect_hints "$box" "the warning box" "$box_hints"
eval "$(xdotool getwindowgeometry --shell "$box")"
click "$box" $((WIDTH - 51)) $((HEIGHT - 24)) # OK
gone "Difficulty"
click "$start" 128 296 # Help
help=$(window "Help")
expect_hints "$help" "the help screen" "$screen_hints"
kill "$game_pid"
wait "$game_pid" 2> /dev/null || true
game_pid=""
[ -s "$work/game.log" ] && fail "at 1x the game said: $(cat "$work/game.log")"

# The start screen at 3x is 1665 by 1149 pixels.
"$game" --scale 3 > "$work/scale.out" 2> "$work/scale.err" &
game_pid=$!
start=$(window "Main Screen")
sleep 0.3
expected="rollumo: --scale 3: the windows need 1665×1149, more than the screen's 1280×1024"
[ "$(cat "$work/scale.err")" = "$expected" ] || fail "at 3x standard error holds '$(cat "$work/scale.err")'"
kill -0 "$game_pid" 2> /dev/null || fail "the game did not go on at 3x"
size=$(xdotool getwindowgeometry "$start" | sed -n 's/.*Geometry: //p')
[ "$size" = "1665x1149" ] || fail "at 3x the start screen is $size"
echo "at 3x: $expected"
kill "$game_pid"
wait "$game_pid" 2> /dev/null || true
game_pid=""

# At 2x it fits: not a word.
"$game" --scale 2 > "$work/fits.out" 2> "$work/fits.err" &
game_pid=$!
window "Main Screen" > /dev/null
sleep 0.3
[ -s "$work/fits.err" ] && fail "at 2x the game said: $(cat "$work/fits.err")"
echo "PASS"
