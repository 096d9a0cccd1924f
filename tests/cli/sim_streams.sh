#!/usr/bin/env bash
# rollumo-sim against streams that fail: each case runs a shell snippet
# with $sim set, and names the exit code, the stream and a line that
# stream must hold.
#   sim_streams.sh PATH/TO/rollumo-sim [--no-memory-limit]
# The memory limit is left out under AddressSanitizer, whose shadow memory
# alone is larger than any limit worth setting.
set -uo pipefail
export sim=$1
limit=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
printf 'print lives\n' > "$work/one.sim"
export work

failures=0
check() { # EXIT STREAM LINE SNIPPET
    local want_rc=$1 stream=$2 line=$3 snippet=$4 rc=0
    bash -c "$snippet" > "$work/out" 2> "$work/err" || rc=$?
    local why=""
    [ "$rc" -eq "$want_rc" ] || why="exit $rc, want $want_rc"
    grep -qxF -- "$line" "$work/$stream" || why="$why; no line '$line' on std$stream"
    if [ -n "$why" ]; then
        echo "FAIL: $snippet: ${why#; }"
        echo "  stdout: $(head -c 300 "$work/out")"
        echo "  stderr: $(head -c 300 "$work/err")"
        failures=$((failures + 1))
    fi
}

# Output that cannot be written: at the end, or part way.
check 2 err "rollumo-sim: write error: No space left on device" '"$sim" "$work/one.sim" > /dev/full'
check 2 err "rollumo-sim: write error: Bad file descriptor"     '"$sim" "$work/one.sim" >&-'
check 2 err "rollumo-sim: write error: No space left on device" 'yes "dump" | head -n 1000 | "$sim" - > /dev/full'
# Input that fails on its first read: standard input is a directory.
check 2 err "error: line 1: cannot read: Is a directory"        '"$sim" < "$work/folder"'
check 2 err "error: line 1: cannot read: Is a directory"        '"$sim" - < "$work/folder"'
check 2 out "event: load frmstart"                              '"$sim" < "$work/folder"'
# A 300 MB line is passed over, not held: under a 200 MB limit on the
# address space the next line still runs.
long='{ printf "set frmstart.Label1.Caption \""; head -c 300000000 /dev/zero | tr "\0" x; printf "\"\nprint lives\n"; }'
if [ "$limit" != --no-memory-limit ]; then
    long="ulimit -v 200000; $long"
fi
check 2 err "error: line 1: line too long" "$long | \"\$sim\""
check 2 out "lives = 0"                    "$long | \"\$sim\""
# Memory that runs out on a line ends the run with an error line, not an
# abort: ten captions of 1 MB fit in 40 MB, their dump does not.
if [ "$limit" != --no-memory-limit ]; then
    mb=$(head -c 1000000 /dev/zero | tr '\0' x)
    for c in Label1 cmdplay cmdhelp cmdquit Frame1 Frame2 'opt(0)' 'opt(1)' 'opt(2)' 'opt(3)'; do
        printf 'set frmstart.%s.Caption "%s"\n' "$c" "$mb"
    done > "$work/captions.sim"
    { cat "$work/captions.sim"; printf 'print lives\ndump\nprint level\n'; } > "$work/dump.sim"
    { cat "$work/captions.sim"; printf 'print lives\n'; } > "$work/no_dump.sim"
    check 0 out "lives = 0"                   'ulimit -v 40000; "$sim" "$work/no_dump.sim"'
    check 2 err "error: line 12: out of memory" 'ulimit -v 40000; "$sim" "$work/dump.sim"'
fi

[ "$failures" -eq 0 ] && echo "all stream cases pass"
exit $((failures > 0))
