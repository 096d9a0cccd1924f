#!/usr/bin/env bash
# rollumo --demo on the offscreen platform, at every difficulty: the game
# plays the route the build kept (its own recording of the demo holds the
# route's lines, and verifies in rollumo-sim), ends on the game-over window
# of a win, and --demo alone is the Easy one.
set -euo pipefail

game=${1:?usage: demo_session.sh PATH/TO/rollumo PATH/TO/rollumo-sim ROUTES_DIR}
sim=${2:?usage: demo_session.sh PATH/TO/rollumo PATH/TO/rollumo-sim ROUTES_DIR}
routes=${3:?usage: demo_session.sh PATH/TO/rollumo PATH/TO/rollumo-sim ROUTES_DIR}
source "$(dirname "$0")/offscreen_session.sh"

# The lines after a script's opening comments.
body() { awk 'on || !/^# / { on = 1; print }' "$1"; }

demo() { # NAME ARGS...: the demo at speed 0, recorded, with pictures
    local name=$1; shift
    mkdir "$work/$name"
    rc=0
    "$game" "$@" --speed 0 --record "$work/$name/rec.sim" --screenshot "$work/$name/shot" \
        > "$work/$name/out" 2> "$work/$name/err" < /dev/null || rc=$?
    [ "$rc" -eq 0 ] && [ ! -s "$work/$name/err" ] || fail "$*: exit $rc: $(head -n 3 "$work/$name/err")"
    [ "$(cd "$work/$name" && ls ./*.png 2> /dev/null | tr '\n' ' ')" = "./shot-frmgameover.png " ] ||
        fail "$*: want the game-over window's picture alone, have: $(ls "$work/$name")"
}

for d in easy medium hard impossible; do
    demo "$d" --demo "$d"
    [ -s "$routes/$d.sim" ] || { fail "$d: the build kept no route"; continue; }
    body "$work/$d/rec.sim" > "$work/$d/played"
    body "$routes/$d.sim" | cmp -s - "$work/$d/played" ||
        fail "$d: the windows did not play the route: $(body "$routes/$d.sim" | diff - "$work/$d/played" | head -n 4)"
    grep -qF "# options: --demo $d " "$work/$d/rec.sim" || fail "$d: the recording does not name the demo"
    "$sim" --verify "$work/$d/rec.sim" > /dev/null || fail "$d: the demo's recording does not verify"
    { cat "$work/$d/rec.sim"; printf 'print frmgameover.lblwinner.Visible\n'; } | "$sim" | tail -n 1 |
        grep -qxF 'frmgameover.lblwinner.Visible = true' || fail "$d: the demo does not end in a win"
done

demo default --demo
body "$work/default/rec.sim" | cmp -s - "$work/easy/played" || fail "--demo alone is not the Easy demo"

[ "$failures" -eq 0 ] && echo "the demo plays the kept route at every difficulty"
exit $((failures > 0))
