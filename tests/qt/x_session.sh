# Sourced by the tests that run the real program in an X server of their
# own: a work folder, Xvfb on a display it picks itself, the game started
# in it, and waiting for windows by title. Everything started is stopped
# on exit.
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (xvfb, xdotool)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own: Xvfb picks a free number and tells it on a pipe.
start_x() {
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -1 "$work/display")"
    unset QT_QPA_PLATFORM
}

# The game, its output in $work/game.log. A job started in the background
# by a script ignores SIGINT; the game gets the default back, as a
# terminal's would have it.
start_game() { # PATH/TO/rollumo
    env --default-signal=INT "$1" > "$work/game.log" 2>&1 &
    game_pid=$!
}

# Waits for a shown top-level window with exactly this title.
window() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.05
    done
    fail "no window \"$1\""
}
gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "window \"$1\" did not close"
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.2; }

# Waits up to five seconds for the game to end; its exit status goes into
# $game_status (128 + N after signal N).
game_ends() {
    for _ in $(seq 100); do kill -0 "$game_pid" 2> /dev/null || break; sleep 0.05; done
    kill -0 "$game_pid" 2> /dev/null && fail "the program did not end: $(cat "$work/game.log")"
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=""
}
