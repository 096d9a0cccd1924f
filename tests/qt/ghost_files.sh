#!/usr/bin/env bash
# The game's --ghost with the real program on the offscreen platform: a
# replay recorded with a ghost beside it records what it records alone; the
# ghost shows in the replay's picture; a ghost script with bad lines is
# reported as rollumo-sim reports it and the game goes on; a ghost read
# from the file the recording replaces reads the old one; a ghost beside
# the demo leaves the demo's game as it is.
set -euo pipefail

game=${1:?usage: ghost_files.sh PATH/TO/rollumo PATH/TO/rollumo-sim SOURCE_DIR}
sim=${2:?usage: ghost_files.sh PATH/TO/rollumo PATH/TO/rollumo-sim SOURCE_DIR}
source_dir=${3:?usage: ghost_files.sh PATH/TO/rollumo PATH/TO/rollumo-sim SOURCE_DIR}
source "$(dirname "$0")/offscreen_session.sh"

run() { # NAME ARGS...: the game's exit code in $rc, its output in NAME.out and NAME.err
    local name=$1; shift
    rc=0
    "$game" "$@" > "$work/$name.out" 2> "$work/$name.err" < /dev/null || rc=$?
}
body() { grep -v -e '^# date: ' -e '^# options: ' "$1"; } # a recording without its header's run details

# The live game wanders and loses lives in level 1; the ghost plays the
# whole Easy game.
sed '$d' "$source_dir/tests/scripts/full_game_easy.sim" > "$work/easy.sim"
cat > "$work/live.sim" << 'EOF2'
click frmstart.cmdhelp
click frmhelp.cmdokay
click frmstart.opt(0)
click frmstart.cmdplay
keydown 40
tick 70
keydown 39
tick 90
keyup 40
tick 200
EOF2

run alone --replay "$work/live.sim" --speed 0 --record "$work/alone.sim" --screenshot "$work/alone"
[ "$rc" -eq 0 ] && [ ! -s "$work/alone.err" ] || fail "alone: exit $rc: $(cat "$work/alone.err")"
run beside --replay "$work/live.sim" --speed 0 --record "$work/beside.sim" --ghost "$work/easy.sim" --screenshot "$work/beside"
[ "$rc" -eq 0 ] && [ ! -s "$work/beside.err" ] || fail "with a ghost: exit $rc: $(cat "$work/beside.err")"
diff <(body "$work/alone.sim") <(body "$work/beside.sim") > /dev/null ||
    fail "the recording with a ghost differs: $(diff <(body "$work/alone.sim") <(body "$work/beside.sim") | head -5)"
[ "$(grep -c '^# checkpoint ' "$work/beside.sim")" -ge 2 ] || fail "the recording with a ghost has $(grep -c '^# checkpoint ' "$work/beside.sim") checkpoints"
"$sim" --verify "$work/beside.sim" > /dev/null 2> "$work/verify.err" || fail "the recording with a ghost: verify: $(cat "$work/verify.err")"
cmp -s "$work/alone-frmgame.png" "$work/beside-frmgame.png" && fail "the ghost does not show in the picture"

# Bad lines: told as rollumo-sim tells them, and the good ones make the
# ghost; the game goes on to its end, with exit 2 as for a replay.
{ echo 'jump'; head -n 6 "$work/easy.sim"; echo 'keydown forty'; echo 'set lives many'; tail -n +7 "$work/easy.sim"; } > "$work/bad.sim"
sim_rc=0
"$sim" "$work/bad.sim" > /dev/null 2> "$work/sim.err" || sim_rc=$?
# The same lines, named by the game.
sed -i 's/^rollumo-sim: /rollumo: /' "$work/sim.err"
run bad --replay "$work/live.sim" --speed 0 --ghost "$work/bad.sim" --screenshot "$work/bad"
[ "$rc" -eq 2 ] && [ "$sim_rc" -eq 2 ] || fail "bad ghost lines: exit $rc, rollumo-sim $sim_rc; want 2"
[ "$(wc -l < "$work/sim.err")" -eq 3 ] || fail "bad ghost lines: rollumo-sim reported $(wc -l < "$work/sim.err") lines"
diff "$work/sim.err" "$work/bad.err" > /dev/null || fail "bad ghost lines: stderr differs from rollumo-sim's: $(diff "$work/sim.err" "$work/bad.err")"
[ -s "$work/bad-frmgame.png" ] || fail "bad ghost lines: no picture of the play screen"
cmp -s "$work/beside-frmgame.png" "$work/bad-frmgame.png" || fail "bad ghost lines: the good lines make another ghost"

# The ghost from the file being recorded: the recording replaces the file
# only as it begins, and the ghost goes on reading the old one.
cp "$work/easy.sim" "$work/same.sim"
run same --replay "$work/live.sim" --speed 0 --record "$work/same.sim" --ghost "$work/same.sim" --screenshot "$work/same"
[ "$rc" -eq 0 ] && [ ! -s "$work/same.err" ] || fail "ghost from the recording's file: exit $rc: $(cat "$work/same.err")"
cmp -s "$work/beside-frmgame.png" "$work/same-frmgame.png" || fail "ghost from the recording's file: another picture"

# Beside the demo: the demo's game is the same with a ghost or without.
run demo_alone --demo --speed 0 --record "$work/demo_alone.sim" --screenshot "$work/demo_alone"
run demo_beside --demo --speed 0 --record "$work/demo_beside.sim" --ghost "$work/live.sim" --screenshot "$work/demo_beside"
[ "$rc" -eq 0 ] && [ ! -s "$work/demo_beside.err" ] || fail "a ghost beside the demo: exit $rc: $(cat "$work/demo_beside.err")"
[ -s "$work/demo_beside-frmgameover.png" ] || fail "a ghost beside the demo: no game-over picture"
diff <(body "$work/demo_alone.sim") <(body "$work/demo_beside.sim") > /dev/null ||
    fail "a ghost beside the demo changes its recording"

offscreen_verdict
