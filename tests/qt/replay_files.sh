#!/usr/bin/env bash
# The game's --record, --replay and --screenshot with files that go wrong,
# on the offscreen platform: a recording to a full disk, a replay with bad
# lines, pictures that cannot be written or have no window to show; and a
# replay recorded again, which rollumo-sim must verify.
set -euo pipefail

game=${1:?usage: replay_files.sh PATH/TO/rollumo PATH/TO/rollumo-sim SOURCE_DIR}
sim=${2:?usage: replay_files.sh PATH/TO/rollumo PATH/TO/rollumo-sim SOURCE_DIR}
source_dir=${3:?usage: replay_files.sh PATH/TO/rollumo PATH/TO/rollumo-sim SOURCE_DIR}
source "$(dirname "$0")/offscreen_session.sh"

# The whole Easy game up to its game-over window.
sed '$d' "$source_dir/tests/scripts/full_game_easy.sim" > "$work/easy.sim"
[ "$(tail -n 1 "$source_dir/tests/scripts/full_game_easy.sim")" = "click frmgameover.cmdquit" ] || fail "full_game_easy.sim no longer ends with Quit Game"

run() { # NAME ARGS...: the game's exit code in $rc, its output in NAME.out and NAME.err
    local name=$1; shift
    rc=0
    "$game" "$@" > "$work/$name.out" 2> "$work/$name.err" < /dev/null || rc=$?
}

# A full disk: one line, and the game goes on to its end.
run full --record /dev/full --replay "$work/easy.sim" --speed 0 --screenshot "$work/full"
[ "$rc" -eq 0 ] || fail "/dev/full: exit $rc"
[ "$(cat "$work/full.err")" = "rollumo: recording to /dev/full stopped: No space left on device" ] ||
    fail "/dev/full: stderr: $(cat "$work/full.err")"
[ -s "$work/full-frmgameover.png" ] || fail "/dev/full: the game did not go on to the game-over window"

# Bad lines: reported as rollumo-sim reports them and skipped.
cat > "$work/bad.sim" << 'EOF'
click frmstart.opt(9)
click frmstart.opt(0)
jump
tick
click frmstart.cmdplay
keydown forty
keydown 40
tick 20
print frmgame.shpball.Top
set lives many
tick frmgame.Label1 2
print lives
EOF
run bad --replay "$work/bad.sim" --speed 0 --screenshot "$work/bad"
sim_rc=0
"$sim" "$work/bad.sim" > "$work/sim.out" 2> "$work/sim.err" || sim_rc=$?
[ "$rc" -eq 2 ] && [ "$sim_rc" -eq 2 ] || fail "bad lines: exit $rc, rollumo-sim $sim_rc; want 2"
[ "$(wc -l < "$work/sim.err")" -eq 6 ] || fail "bad lines: rollumo-sim reported $(wc -l < "$work/sim.err") lines"
diff "$work/sim.err" "$work/bad.err" > /dev/null || fail "bad lines: stderr differs from rollumo-sim's: $(diff "$work/sim.err" "$work/bad.err")"
grep -v '^event: ' "$work/sim.out" | diff - "$work/bad.out" > /dev/null ||
    fail "bad lines: the printed values differ: $(cat "$work/bad.out")"
[ -s "$work/bad-frmgame.png" ] || fail "bad lines: no picture of the play screen"

# Pictures into a folder that is not there.
run nowhere --replay "$work/easy.sim" --speed 0 --screenshot "$work/nowhere/shot"
[ "$rc" -eq 1 ] || fail "pictures into a missing folder: exit $rc, want 1"
[[ $(cat "$work/nowhere.err") == "rollumo: cannot write $work/nowhere/shot-frmgameover.png: "* ]] &&
    [ "$(wc -l < "$work/nowhere.err")" -eq 1 ] || fail "pictures into a missing folder: $(cat "$work/nowhere.err")"

# A script that ends the game leaves no window to picture.
printf 'click frmstart.cmdquit\n' > "$work/quit.sim"
run quit --replay "$work/quit.sim" --speed 0 --screenshot "$work/quit"
[ "$rc" -eq 1 ] || fail "a script that quits: exit $rc, want 1"
[ "$(cat "$work/quit.err")" = "rollumo: --screenshot: the script ended the program at line 1, so no window is left to picture" ] ||
    fail "a script that quits: $(cat "$work/quit.err")"
ls "$work"/quit-*.png > /dev/null 2>&1 && fail "a script that quits: a picture was written"

# The windows replay a game as rollumo-sim plays it: their own recording
# of the replay verifies.
run again --replay "$work/easy.sim" --speed 0 --record "$work/again.sim" --screenshot "$work/again"
[ "$rc" -eq 0 ] && [ ! -s "$work/again.err" ] || fail "replay recorded again: exit $rc: $(cat "$work/again.err")"
# A checkpoint at each turn of the game: its start, each square, the
# level, its end. The verify below checks that each is where the game turns.
[ "$(grep -c '^# checkpoint ' "$work/again.sim")" -eq 12 ] || fail "replay recorded again: want 12 checkpoints, have $(grep -c '^# checkpoint ' "$work/again.sim")"
"$sim" --verify "$work/again.sim" > /dev/null 2> "$work/verify.err" || fail "replay recorded again: verify: $(cat "$work/verify.err")"

offscreen_verdict
