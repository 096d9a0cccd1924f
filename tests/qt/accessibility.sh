#!/usr/bin/env bash
# accessibility.sh PATH/TO/rollumo [OUT_DIR]: the game as assistive
# technology sees it through AT-SPI, in an X server and a D-Bus session of
# its own (the session starts the accessibility bus and its registry):
# - each screen's tree (roles, names, texts, checked options), reached by a
#   replay of accessibility/SCREEN.sim, is exactly accessibility/SCREEN.tree
#   (the warning box's too, and the game-over screen's after a win);
# - the events of a game played at its pace (a square, lives lost, the
#   game-over rank) are exactly accessibility/events.expected: the labels
#   that appear, and the name changes of score, lives, level and rank, but
#   none of the time label;
# - Tab takes the focus round the start screen in the layout's order;
# - a difficulty chosen, a button pressed or the focus set through AT-SPI
#   actions reaches the game as a click or a key does, and is recorded.
# With OUT_DIR, what was seen is left there (SCREEN.tree, events.txt).
set -euo pipefail
game=${1:?usage: accessibility.sh PATH/TO/rollumo [OUT_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
data=$here/accessibility
out=${2:-}

. "$here/accessibility_session.sh"
. "$here/x_session.sh"
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2> /dev/null || fail "pyatspi is not installed (python3-pyatspi)"
[ -n "$out" ] && mkdir -p "$out"
keep() { [ -z "$out" ] || cp "$1" "$out/"; }

# Qt joins the accessibility bus when asked to, or when a screen reader
# has turned it on; the bus itself comes up on the first call for it. Its
# socket goes in our own runtime folder, not the home folder that every
# other session of the same user shares.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_accessibility_bus
case $accessibility_address in
*"$XDG_RUNTIME_DIR"*) ;;
*) fail "the accessibility bus is not in our runtime folder: $accessibility_address" ;;
esac

start_game() { # LOG ARGS...
    local log=$1
    shift
    "$game" "$@" > "$log" 2>&1 &
    game_pid=$!
}
stop_game() {
    kill "$game_pid" 2> /dev/null || true
    wait "$game_pid" 2> /dev/null || true
    game_pid=""
}

# The trees. The window to read is named on the first line of its tree.
# The won game's is the whole Easy game of the golden scripts, up to its
# Quit Game.
script_for() { # SCREEN
    case $1 in
    frmgameover_win) sed '$d' "$here/../scripts/full_game_easy.sim" ;;
    *) cat "$data/$1.sim" ;;
    esac
}
for screen in frmstart frmhelp warning frmgame frmgameover frmgameover_win; do
    script_for "$screen" > "$work/$screen.sim"
    expected=$data/$screen.tree
    title=$(head -n 1 "$expected" | sed -E 's/^[a-z ]+ "(.*)"( .*)?$/\1/')
    speed=0
    [ "$screen" = warning ] && speed=0.05 # the box stays up 20 s
    start_game "$work/$screen.log" --replay "$work/$screen.sim" --speed "$speed"
    if ! "$python" "$data/tree.py" rollumo "$title" "$expected" 20 > "$work/$screen.tree"; then
        keep "$work/$screen.tree"
        fail "the tree of $screen: $(diff "$expected" "$work/$screen.tree" | head -n 20)
$(cat "$work/$screen.log")"
    fi
    keep "$work/$screen.tree"
    stop_game
    echo "$screen: $(wc -l < "$expected") objects as expected"
done

# The events of a game. The listener is registered before the game starts;
# the game-over rank is the last event, then a second more in which the
# growing title must stay silent.
events=$work/events.txt
"$python" -u "$data/events.py" rollumo > "$events" 2> "$work/events.log" &
listener=$!
pids+=($listener)
for _ in $(seq 100); do grep -q '^listening$' "$events" && break; sleep 0.05; done
grep -q '^listening$' "$events" || fail "the event listener did not start: $(cat "$work/events.log")"
start_game "$work/events_game.log" --replay "$data/events.sim" --speed 1
for _ in $(seq 300); do grep -q 'name label "Squintlow"' "$events" && break; sleep 0.1; done
sleep 1
stop_game
kill "$listener" 2> /dev/null || true
wait "$listener" 2> /dev/null || true
keep "$events"
# The boxes are there to wait for the game to join the bus: the last one
# at least must have been seen, and they are left out of the comparison.
grep -q 'name label "Please Select A Difficulty"' "$events" ||
    fail "the game joined the accessibility bus too late: $(cat "$events")"
grep -v -e '^listening$' -e '^focused ' -e ' label "Please Select A Difficulty"$' -e ' push button "OK"$' "$events" \
    > "$work/events.seen" || true
diff "$data/events.expected" "$work/events.seen" > "$work/events.diff" ||
    fail "the events: $(cat "$work/events.diff")
$(cat "$work/events_game.log" "$work/events.log")"
echo "events: $(wc -l < "$data/events.expected") as expected"

# The focus round the start screen: Tab from whatever has it, twice round.
"$python" -u "$data/events.py" rollumo > "$work/focus.txt" 2> "$work/focus.log" &
listener=$!
pids+=($listener)
for _ in $(seq 100); do grep -q '^listening$' "$work/focus.txt" && break; sleep 0.05; done
start_game "$work/focus_game.log"
"$python" "$data/tree.py" rollumo "Main Screen" "" 20 > /dev/null || fail "no start screen to Tab round"
for _ in $(seq 14); do xdotool key Tab; sleep 0.15; done
sleep 0.3
stop_game
kill "$listener" 2> /dev/null || true
wait "$listener" 2> /dev/null || true
# The order from Play!, once round.
grep '^focused ' "$work/focus.txt" | sed 's/^focused //' > "$work/focus.seen"
round=$(awk '/^push button "Play!"$/ { on = 1 } on { print } ' "$work/focus.seen" | awk 'NR > 1 && /"Play!"/ { exit } { print }')
expected_round=$(cat "$data/focus.expected")
[ "$round" = "$expected_round" ] || fail "the focus round: $(echo "$round" | tr '\n' ',') (all seen: $(tr '\n' ',' < "$work/focus.seen"))"
echo "focus: $(echo "$round" | wc -l) stops round the start screen, in the layout's order"
# What an assistive tool does, as a click does it: each case's AT-SPI
# actions on the start screen, then the lives the game starts with and the
# clicks its recording holds. The second Toggle of Medium finds it chosen
# and changes nothing; the focus set by AT-SPI is where Space lands.
S="Main Screen"
while IFS='|' read -r name steps lives clicks; do
    IFS=';' read -ra step <<< "$steps"
    start_game "$work/act.log" --record "$work/act.sim"
    "$python" "$data/act.py" rollumo "${step[@]}" > "$work/act.out" 2>&1 || fail "$name: $(cat "$work/act.out" "$work/act.log")"
    "$python" "$data/tree.py" rollumo Rollumo "" 20 > "$work/act.tree" || true
    grep -q "label \"Lives: $lives\"" "$work/act.tree" ||
        fail "$name: the game did not start with $lives lives: $(cat "$work/act.tree" "$work/act.log")"
    seen=$(grep '^click ' "$work/act.sim" | sed 's/^click //' | tr '\n' ' ')
    [ "$seen" = "$clicks " ] || fail "$name: the recording's clicks: $seen"
    stop_game
    echo "$name: as a click"
done << EOF2
toggle Easy, press Play!|$S/radio button/Easy/Toggle;$S/push button/Play!/Press|5|frmstart.opt(0) frmstart.cmdplay
toggle Hard, Medium twice|$S/radio button/Hard/Toggle;$S/radio button/Medium/Toggle;$S/radio button/Medium/Toggle;$S/push button/Play!/Press|4|frmstart.opt(2) frmstart.opt(1) frmstart.cmdplay
the warning box's OK pressed|$S/push button/Play!/Press;Difficulty/push button/OK/Press;Difficulty///gone;$S/radio button/Impossible/Toggle;$S/push button/Play!/Press|1|frmstart.cmdplay frmstart.opt(3) frmstart.cmdplay
focus set, then Space|$S/radio button/Hard/SetFocus;key:space;$S/push button/Play!/grabFocus;key:space|3|frmstart.opt(2) frmstart.cmdplay
EOF2
echo "PASS"
