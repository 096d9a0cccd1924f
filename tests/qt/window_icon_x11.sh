#!/usr/bin/env bash
# The game's icon as an X11 window manager reads it (_NET_WM_ICON) on the
# start screen and on the warning box, at 1x and at 2x.
set -euo pipefail

game=${1:?usage: window_icon_x11.sh PATH/TO/rollumo}
for tool in Xvfb xdotool xprop; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (xvfb, xdotool, x11-utils)" >&2; exit 1; }
done

xvfb_screen=1600x1200x24   # room for the start screen at 2x
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# The icon sizes the window offers, in device pixels: at least the 16 and
# 256 pixel pictures, at the scale.
check_icon() { # WINDOW-ID WHAT SCALE
    local sizes
    sizes=$(xprop -len 16000000 -id "$1" _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' | tr '\n' ' ')
    echo "$2 at ${3}x: $sizes"
    [[ $sizes == *"Icon ($((16 * $3)) x $((16 * $3)))"* ]] || fail "$2 at ${3}x has no small icon: '$sizes'"
    [[ $sizes == *"Icon (256 x 256)"* ]] || fail "$2 at ${3}x has no large icon: '$sizes'"
}

for scale in 1 2; do
    "$game" --scale "$scale" > "$work/game.log" 2>&1 &
    game_pid=$!
    start=$(window "Main Screen")
    check_icon "$start" "the start screen" "$scale"
    xdotool mousemove --window "$start" $((272 * scale)) $((232 * scale)) click 1   # Play! with no difficulty
    box=$(window "Difficulty")
    check_icon "$box" "the warning box" "$scale"
    kill "$game_pid"
    wait "$game_pid" 2> /dev/null || true
    game_pid=""
done
echo "PASS"
