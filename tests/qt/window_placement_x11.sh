#!/usr/bin/env bash
# Where the game's windows stand on an X screen: every one of them (start,
# help, play, game over, the start screen again) on the screen's free area
# (the screen less its panels) as far as it fits. A window whose frame
# fits lies wholly inside the area; a larger one has its frame's top-left
# corner at the area's, so that its title bar and the controls near its
# top-left can be reached. One case of a table (below) in an X server of
# its own, with openbox or no window manager.
set -euo pipefail

usage="usage: window_placement_x11.sh CASE PATH/TO/rollumo"
name=${1:?$usage}
game=${2:?$usage}
# CASE: window manager, screen, a panel's height along the top (none: 0),
# scale. At 4x the start screen's Help is below the screen's edge: the
# placement of windows that large is the unit tests' (window_placement_tests).
case "$name" in
openbox-1600x1200-2x) wm=openbox screen=1600x1200 panel=0 scale=2 ;;
openbox-1600x1200-3x) wm=openbox screen=1600x1200 panel=0 scale=3 ;;
openbox-panel-1600x1200-2x) wm=openbox screen=1600x1200 panel=120 scale=2 ;;
openbox-panel-1600x1200-3x) wm=openbox screen=1600x1200 panel=120 scale=3 ;;
openbox-1280x1024-1x) wm=openbox screen=1280x1024 panel=0 scale=1 ;;
bare-1600x1200-2x) wm=none screen=1600x1200 panel=0 scale=2 ;;
bare-panel-1600x1200-3x) wm=none screen=1600x1200 panel=120 scale=3 ;;
*) echo "FAIL: no case $name; $usage" >&2; exit 2 ;;
esac
for tool in xprop xwininfo; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (x11-utils)" >&2; exit 1; }
done
xvfb_screen=${screen}x24
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

width=${screen%x*} height=${screen#*x}
if [ "$wm" = openbox ]; then
    command -v openbox > /dev/null || fail "openbox is not installed"
    # A configuration of our own, whatever the machine's user has; the
    # margin stands for a panel: openbox keeps it out of the free area.
    cat > "$work/rc.xml" << XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>$panel</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
    XDG_CONFIG_HOME="$work/config" openbox --sm-disable --config-file "$work/rc.xml" > "$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "openbox did not start: $(cat "$work/openbox.log")"
elif [ "$panel" -gt 0 ]; then
    # No window manager: the free area as a panel's would leave it.
    xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA "0, $panel, $width, $((height - panel))"
fi

# The free area as the server holds it: x y width height.
area() {
    local a
    a=$(xprop -root _NET_WORKAREA 2> /dev/null | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ,)
    echo "${a:-0 0 $width $height}"
}
read -r ax ay aw ah <<< "$(area)"
[ "$ay" -eq "$panel" ] || fail "the free area starts at y $ay, not $panel"

# The frame of a window: x y width height, the window's own geometry
# grown by the frame the window manager drew (none without one).
frame_of() {
    local x y w h ext l r t b
    x=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$1" | sed -n 's/.*Width: *//p')
    h=$(xwininfo -id "$1" | sed -n 's/.*Height: *//p')
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null | sed -n 's/.*= //p' | tr -d ,)
    read -r l r t b <<< "${ext:-0 0 0 0}"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# Whether a frame stands as it should: inside the area when it fits, at
# its corner when it does not. Without a window manager a window that fits
# stands where the X server puts it, at the screen's corner, panel or not.
placed() {
    local fx fy fw fh
    read -r fx fy fw fh <<< "$1"
    if [ "$fw" -le "$aw" ] && [ "$fh" -le "$ah" ]; then
        local ix=$ax iy=$ay iw=$aw ih=$ah
        [ "$wm" = none ] && ix=0 iy=0 iw=$width ih=$height
        [ "$fx" -ge "$ix" ] && [ "$fy" -ge "$iy" ] && [ $((fx + fw)) -le $((ix + iw)) ] && [ $((fy + fh)) -le $((iy + ih)) ]
    else
        [ "$fx" -eq "$ax" ] && [ "$fy" -eq "$ay" ]
    fi
}
# WINDOW-ID WHAT: the window manager may take a moment to frame and place it.
expect_placed() {
    local frame
    for _ in $(seq 40); do
        frame=$(frame_of "$1")
        if [ "$wm" = none ] || xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null | grep -q =; then
            placed "$frame" && { echo "$2: frame $frame in the area $ax $ay $aw $ah"; return; }
        fi
        sleep 0.05
    done
    fail "$2 at ${scale}x: frame $frame (x y width height), the free area $ax $ay $aw $ah"
}
at() { echo $(($1 * scale)) $(($2 * scale)); }
click_at() { # WINDOW X Y (at 1x)
    local xy
    read -r -a xy <<< "$(at "$2" "$3")"
    xdotool mousemove --window "$1" "${xy[0]}" "${xy[1]}" click 1
    sleep 0.2
}

"$game" --scale "$scale" > "$work/game.log" 2>&1 &
game_pid=$!
start=$(window "Main Screen")
expect_placed "$start" "the start screen"
click_at "$start" 108 296 # Help
help=$(window "Help")
expect_placed "$help" "the help screen"
click_at "$help" 248 280 # Okay
gone "Help"
click_at "$start" 392 112 # Easy
click_at "$start" 272 232 # Play!
play=$(window "Rollumo")
expect_placed "$play" "the play screen"
kill "$game_pid"
wait "$game_pid" 2> /dev/null || true

# The game-over window, after a demo played as fast as it goes, then the
# start screen that Main Menu opens.
"$game" --scale "$scale" --demo --speed 0 > "$work/demo.log" 2>&1 &
game_pid=$!
over=$(window "Game Over")
expect_placed "$over" "the game-over screen"
click_at "$over" 176 328 # Main Menu
again=$(window "Main Screen")
expect_placed "$again" "the start screen again"
echo "PASS"
