#!/usr/bin/env bash
# rollumo-sim --solve at every difficulty: the route it prints, played by
# rollumo-sim, ends on the game-over screen with the winner variant and the
# score and lives its comments claim, passes --verify, and is no longer
# than the route found by hand. Bad difficulties are usage errors; the
# word is the same in any case, and a budget the search keeps changes
# nothing of the route.
set -euo pipefail
sim=$1 hand=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

set +e
"$sim" --solve fast > "$dir/out" 2> "$dir/err"; code=$?
set -e
[ "$code" = 2 ] || fail "--solve fast: exit $code, not 2"
grep -q "easy, medium, hard or impossible" "$dir/err" || fail "--solve fast does not list the difficulties"
[ ! -s "$dir/out" ] || fail "--solve fast printed a route"
set +e
"$sim" --solve > /dev/null 2> "$dir/err"; code=$?
set -e
[ "$code" = 2 ] || fail "--solve without a difficulty: exit $code, not 2"

hand_ticks=$(awk '$1 == "tick" { n += (NF == 1 ? 1 : $2) } END { print n }' "$hand")

for d in easy medium hard impossible; do
    "$sim" --solve "$d" > "$dir/$d.sim" || fail "--solve $d: exit $?"
    head -n 1 "$dir/$d.sim" | grep -q '^# ' || fail "$d: no comment first"
    grep -q "^# difficulty: $d\$" "$dir/$d.sim" || fail "$d: no difficulty line"
    ticks=$(sed -n 's/^# ticks to the win: \([0-9]*\).*/\1/p' "$dir/$d.sim")
    score=$(sed -n 's/^# final score: \([0-9]*\), squares: [0-9]*, lives: [0-9]*$/\1/p' "$dir/$d.sim")
    lives=$(sed -n 's/^# final score: [0-9]*, squares: [0-9]*, lives: \([0-9]*\)$/\1/p' "$dir/$d.sim")
    grep -q '^# search: [0-9.]* s, [0-9]* states expanded$' "$dir/$d.sim" || fail "$d: no search line"
    [ -n "$ticks" ] && [ -n "$score" ] && [ -n "$lives" ] || fail "$d: figures missing from the comments"
    tail -n 1 "$dir/$d.sim" | grep -q '^# checkpoint ' || fail "$d: does not end on a checkpoint"
    played=$(awk '$1 == "tick" { n += (NF == 1 ? 1 : $2) } END { print n }' "$dir/$d.sim")
    [ "$played" = "$ticks" ] || fail "$d: $played ticks in the script, $ticks in its comment"

    "$sim" --verify "$dir/$d.sim" > /dev/null || fail "$d: --verify exit $?"
    { cat "$dir/$d.sim"; printf 'print frmgame.state\nprint frmgameover.state\nprint frmgameover.lblwinner.Visible\n'
      printf 'print frmgameover.lblrank.Caption\nprint score\nprint lives\n'; } | "$sim" > "$dir/$d.out"
    for want in 'frmgame.state = "unloaded"' 'frmgameover.state = "shown"' 'frmgameover.lblwinner.Visible = true' \
                'frmgameover.lblrank.Caption = "Delicious"' "score = $score" "lives = $lives"; do
        grep -qxF "$want" "$dir/$d.out" || fail "$d: played, the route does not end with $want"
    done
    # Without the time, the same bytes every run, and otherwise the same route.
    "$sim" --solve "$d" --no-timing > "$dir/$d.untimed" || fail "--solve $d --no-timing: exit $?"
    "$sim" --no-timing --solve="$d" | cmp -s - "$dir/$d.untimed" || fail "$d: --no-timing prints other bytes each run"
    grep -q '^# search: [0-9]* states expanded$' "$dir/$d.untimed" || fail "$d: --no-timing: no search line without the time"
    diff <(grep -v '^# search: ' "$dir/$d.sim") <(grep -v '^# search: ' "$dir/$d.untimed") > /dev/null ||
        fail "$d: --no-timing changes more than the search line"
    echo "$d: $ticks ticks, score $score, lives $lives"
done

# The difficulty in any case is the same search and the same route.
"$sim" --solve EASY --no-timing | cmp -s - "$dir/easy.untimed" || fail "--solve EASY prints another route than easy"
# Under a budget of 200 MiB the Easy search still gives its route, and the
# process stays within 320 MiB of address space: the budget counts what
# the search holds.
(ulimit -v $((320 * 1024)); exec "$sim" --solve easy --no-timing --solve-memory 200) > "$dir/easy.budget" 2> "$dir/err" ||
    fail "--solve easy --solve-memory 200 under 320 MiB: exit $?: $(cat "$dir/err")"
cmp -s "$dir/easy.budget" "$dir/easy.untimed" || fail "--solve easy --solve-memory 200 prints another route"

easy_ticks=$(sed -n 's/^# ticks to the win: \([0-9]*\).*/\1/p' "$dir/easy.sim")
[ "$easy_ticks" -le "$hand_ticks" ] || fail "easy: $easy_ticks ticks, the route found by hand takes $hand_ticks"
echo "easy: $easy_ticks ticks against $hand_ticks by hand"
