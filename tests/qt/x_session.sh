# For the tests that run the real program in an X server of their
# own and drive it with xdotool. Source it; it sets $work (a temporary
# folder, removed at exit), DISPLAY, and the functions below. Processes
# put in $pids, and $game_pid, are killed at exit. Set xvfb_screen before
# sourcing for another screen size.

for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (xvfb, xdotool)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
game_pid=""
x_cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null || true
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap x_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own: Xvfb picks a free number and tells it on a pipe.
# It keeps running as it is when its last client goes (a game that ends or
# is killed), so that the next one can connect at once.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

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

# Waits until process $1 has ended; its exit code goes into $code.
ended() {
    for _ in $(seq 100); do kill -0 "$1" 2> /dev/null || break; sleep 0.05; done
    kill -0 "$1" 2> /dev/null && fail "the program did not end"
    set +e
    wait "$1" 2> /dev/null
    code=$?
    set -e
}
