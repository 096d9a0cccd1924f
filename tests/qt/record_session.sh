#!/usr/bin/env bash
# A game played in the real windows with --record, driven by xdotool in an
# X server of its own, must verify in rollumo-sim; the same recording with
# one key moved by a few ticks must not. Then a recorded game killed with
# SIGKILL mid-game keeps every line it wrote.
set -euo pipefail

game=${1:?usage: record_session.sh PATH/TO/rollumo PATH/TO/rollumo-sim}
sim=${2:?usage: record_session.sh PATH/TO/rollumo PATH/TO/rollumo-sim}
. "$(dirname "$0")/x_session.sh"

rec=$work/game.sim
"$game" --record "$rec" > "$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)

# The warning box, and a click on the start screen while it is open.
start=$(window "Main Screen")
click "$start" 272 232    # Play! with no difficulty
box=$(window "Difficulty")
click "$start" 392 112    # Easy: the box holds the screen, nothing happens
eval "$(xdotool getwindowgeometry --shell "$box")"
click "$box" $((WIDTH - 51)) $((HEIGHT - 24))   # OK
gone "Difficulty"

# Help and Okay; Easy by the mouse, Medium and back by the arrow keys,
# then Play! by Tab and Space.
click "$start" 108 296    # Help
help=$(window "Help")
click "$help" 248 280     # Okay
gone "Help"
click "$start" 392 112    # Easy
xdotool key Down; sleep 0.2
xdotool key Up; sleep 0.2
xdotool key Tab; sleep 0.2
xdotool key space
window "Rollumo" > /dev/null
sleep 0.3

# Down past the auto-repeat delay, then the diagonal under the long wall
# onto square 21 and into the wall below it: a square and a life. Then up
# into the top wall until no life is left.
xdotool keydown Down; sleep 0.92
xdotool keydown Right; sleep 0.45
xdotool keyup Right keyup Down
sleep 0.3
xdotool keydown Up
over=$(window "Game Over")
xdotool keyup Up
sleep 0.3

# Main Menu, a game on Impossible lost, Quit Game.
click "$over" 176 328     # Main Menu
start=$(window "Main Screen")
click "$start" 392 232    # Impossible
click "$start" 272 232    # Play!
window "Rollumo" > /dev/null
sleep 0.3
xdotool keydown Up; sleep 0.4; xdotool keyup Up
over=$(window "Game Over")
sleep 0.6
click "$over" 376 328     # Quit Game
ended "$game_pid"
[ "$code" -eq 0 ] || fail "the game exited with $code: $(cat "$work/game.log")"

# What was written.
v=$("$sim" --version | cut -d' ' -f2)
[ "$(sed -n 1p "$rec")" = "# recorded by rollumo $v" ] || fail "first line: $(sed -n 1p "$rec")"
[[ $(sed -n 2p "$rec") =~ ^#\ date:\ 20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9:]{8}[+-][0-9]{4}$ ]] || fail "second line: $(sed -n 2p "$rec")"
[ "$(sed -n 3p "$rec")" = "# options: --record $rec" ] || fail "third line: $(sed -n 3p "$rec")"
clicks=$(grep '^click' "$rec" | tr '\n' ' ')
want="click frmstart.cmdplay click frmstart.cmdhelp click frmhelp.cmdokay click frmstart.opt(0) \
click frmstart.opt(1) click frmstart.opt(0) click frmstart.cmdplay click frmgameover.cmdmain \
click frmstart.opt(3) click frmstart.cmdplay click frmgameover.cmdquit "
[ "$clicks" = "$want" ] || fail "the clicks: $clicks"
# Down repeats while held; Right comes while it is still down.
awk '/^keydown 40$/ { down++ } /^keyup 40$/ { up = 1 } /^keydown 39$/ { diag = !up && down >= 3; exit }
     END { exit !diag }' "$rec" || fail "no held Down with a diagonal: $(grep -m 12 '^key' "$rec" | tr '\n' ' ')"
# A checkpoint at each turn of each game (its start, the square, each
# life), after each run of the game-over screen's timer, then before and
# after the quit.
runs=$(grep -c '^tick frmgameover\.Timer1 ' "$rec")
[ "$(grep -c '^# checkpoint ' "$rec")" -eq $((11 + runs)) ] ||
    fail "want $((11 + runs)) checkpoints, have $(grep -c '^# checkpoint ' "$rec")"
[ "$(grep -A1 '^tick frmgameover\.Timer1 ' "$rec" | grep -c '^# checkpoint ')" -eq "$runs" ] ||
    fail "a run of the game-over timer without its checkpoint"
first=$(grep -m 1 '^# checkpoint .*"frmgameover.state":"shown"' "$rec")
for want in '"frmgameover.state":"shown"' '"lives":0' '"squares":1' '"score":10'; do
    [[ $first == *"$want"* ]] || fail "the first game's checkpoint lacks $want"
done
[ "$(tail -n 3 "$rec" | head -1 | cut -c1-13)" = "# checkpoint " ] || fail "no checkpoint before the last event"
[ "$(tail -n 1 "$rec" | cut -c1-13)" = "# checkpoint " ] || fail "no checkpoint after the last event"

"$sim" --verify "$rec" > "$work/verify.out" 2> "$work/verify.err" || fail "verify: exit $?: $(cat "$work/verify.err")"
[ -s "$work/verify.err" ] && fail "verify wrote: $(cat "$work/verify.err")"
echo "recorded $(grep -vc '^#' "$rec") lines; rollumo-sim --verify passes"

# The Impossible game's key three ticks later: that game is not over at
# its checkpoint.
key=$(awk '/^click frmstart.opt\(3\)$/ { on = 1 } on && /^keydown 38$/ { print NR; exit }' "$rec")
checkpoint=$(awk -v k="$key" 'NR > k && /^# checkpoint / { print NR; exit }' "$rec")
awk -v k="$key" '
    NR == k - 1 { if ($1 != "tick" || NF != 2) exit 1; $2 += 3 }
    NR == k + 1 { if ($1 != "tick" || NF != 2 || $2 <= 3) exit 1; $2 -= 3 }
    { print }' "$rec" > "$work/moved.sim" || fail "no ticks around line $key: $(sed -n "$((key - 1)),$((key + 1))p" "$rec")"
set +e
"$sim" --verify "$work/moved.sim" > /dev/null 2> "$work/moved.err"
rc=$?
set -e
[ "$rc" -eq 4 ] || fail "verify of the moved key: exit $rc, want 4: $(cat "$work/moved.err")"
[ "$(cat "$work/moved.err")" = "verify: $work/moved.sim:$checkpoint: frmgame.state recorded \"unloaded\", replayed \"shown\"" ] ||
    fail "verify of the moved key said: $(cat "$work/moved.err")"
echo "the key moved by three ticks fails at line $checkpoint"

# Killed mid-game, while a held key is being written.
killed=$work/killed.sim
"$game" --record "$killed" > "$work/killed.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
start=$(window "Main Screen")
click "$start" 392 112    # Easy
click "$start" 272 232    # Play!
window "Rollumo" > /dev/null
sleep 0.3
xdotool keydown Up
sleep 1.5
kill -KILL "$game_pid"
xdotool keyup Up
ended "$game_pid"
[ "$(grep -c '^keydown 38$' "$killed")" -ge 5 ] || fail "the killed game wrote too little: $(tail -n 3 "$killed")"
head -n -1 "$killed" > "$work/whole.sim"
"$sim" "$work/whole.sim" > /dev/null 2> "$work/whole.err" || fail "the killed game's lines: exit $?: $(cat "$work/whole.err")"
[ -s "$work/whole.err" ] && fail "the killed game's lines: $(cat "$work/whole.err")"
echo "killed game: $(wc -l < "$work/whole.sim") whole lines run without an error"
echo "PASS"
