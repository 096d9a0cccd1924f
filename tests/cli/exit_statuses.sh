#!/usr/bin/env bash
# exit_statuses.sh GAME SIM MANDIR TESTSDIR: every exit code the command
# line tests (TESTSDIR: tests/cli's cases, the golden scripts' endings)
# see a program give is one its --help lists under "Exit status:", with
# its number at the start of its entry, and one its manual page (MANDIR,
# the built pages) shows as a tagged entry of EXIT STATUS.
set -uo pipefail
game=$1 sim=$2 mandir=$3 tests=$4
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The codes the tests expect, per program. A case of command_lines.sh is
# `check PROGRAM EXIT ...` (env stands for the game); one of sim_streams.sh
# is `check EXIT ...`, always rollumo-sim; a golden script ends on
# `--- exit N`; a lone case says `"$PROGRAM" ... || rc=$?` and then
# `"$rc" -ne N`.
observed() { # game|sim
    {
        awk -v want="$1" '
            /^check +("\$game"|env) +[0-9]+ / { if (want == "game") print $3 }
            /^check +"\$sim" +[0-9]+ / { if (want == "sim") print $3 }
            /\|\| rc=\$\?/ { lone = ($0 ~ /"\$sim"/) ? "sim" : ($0 ~ /"\$game"/) ? "game" : "" }
            match($0, /"\$rc" -ne [0-9]+/) { if (lone == want) { n = substr($0, RSTART, RLENGTH); sub(/.* /, "", n); print n } }
        ' "$tests/cli/command_lines.sh"
        if [ "$1" = sim ]; then
            awk '/^check +[0-9]+ / { print $2 }' "$tests/cli/sim_streams.sh"
            cat "$tests"/scripts/*.expected | sed -n 's/^--- exit \([0-9]*\)$/\1/p'
        fi
    } | sort -un
}

for entry in "game;$game;rollumo.6" "sim;$sim;rollumo-sim.1"; do
    IFS=';' read -r key program page <<< "$entry"
    name=$(basename "$program")
    codes=$(observed "$key")
    [ "$(echo "$codes" | wc -w)" -ge 2 ] || fail "found only '$codes' as $name's exit codes in the tests"
    help=$("$program" --help | sed -n '/^Exit status:$/,$p')
    [ -n "$help" ] || fail "$name --help has no \"Exit status:\""
    # The page's EXIT STATUS section: each entry a .TP, its tag the code.
    tags=$(awk '/^\.SH / { on = ($0 ~ /EXIT STATUS/); next } on && /^\.TP/ { getline; print }' "$mandir/$page")
    for code in $codes; do
        echo "$help" | grep -qE "^  $code  [^ ]" || fail "$name --help does not list exit status $code:$(printf '\n%s' "$help")"
        echo "$tags" | grep -qxE "(\\\\fB|\\.B )?$code(\\\\fR)?" ||
            fail "$page does not show exit status $code as a tagged entry (its tags: $(echo "$tags" | tr '\n' ' '))"
    done
    echo "$name: exit statuses $(echo "$codes" | tr '\n' ' ')in --help and $page"
done
exit $((failures > 0))
