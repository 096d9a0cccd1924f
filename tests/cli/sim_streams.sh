#!/usr/bin/env bash
# rollumo-sim against streams that fail, a pipe driven line by line, and
# names and files that are not what they seem: each case runs a shell
# snippet with $sim set, and names the exit code, the stream and a line
# that stream must hold.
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
check 2 err "rollumo-sim: -:1: cannot read: Is a directory"        '"$sim" < "$work/folder"'
check 2 err "rollumo-sim: -:1: cannot read: Is a directory"        '"$sim" - < "$work/folder"'
check 2 out "event: load frmstart"                              '"$sim" < "$work/folder"'
# A 300 MB line is passed over, not held: under a 200 MB limit on the
# address space the next line still runs.
long='{ printf "set frmstart.Label1.Caption \""; head -c 300000000 /dev/zero | tr "\0" x; printf "\"\nprint lives\n"; }'
if [ "$limit" != --no-memory-limit ]; then
    long="ulimit -v 200000; $long"
fi
check 2 err "rollumo-sim: -:1: line too long" "$long | \"\$sim\""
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
    check 2 err "rollumo-sim: $work/dump.sim:12: out of memory" 'ulimit -v 40000; "$sim" "$work/dump.sim"'
fi

# A line after the event that ends the program is an error.
check 2 err "rollumo-sim: -:2: the program has ended" 'printf "click frmstart.cmdquit\nbogus line\n" | "$sim"'
check 2 err "rollumo-sim: -:4: the program has ended" 'printf "click frmstart.cmdquit\n\n# a note\nprint lives\n" | "$sim" -'
check 0 out "event: end"                           'printf "click frmstart.cmdquit\n\n# a note\n" | "$sim" -'
# Verifying a file with no checkpoint.
: > "$work/empty.sim"
check 4 err "verify: $work/empty.sim has no checkpoint" '"$sim" --verify "$work/empty.sim"'
check 4 err "verify: $work/one.sim has no checkpoint"   '"$sim" --verify "$work/one.sim"'
check 4 err "verify: - has no checkpoint"               'printf "print lives\n" | "$sim" --verify -'
# Paths and options are echoed with what could steer a terminal escaped:
# C0 and C1 controls, DEL, and bytes that are not UTF-8.
check 2 err 'rollumo-sim: cannot read \u001b]0;pwned\u0007: No such file or directory' \
    '"$sim" "$(printf "\033]0;pwned\007")"'
check 2 err "rollumo-sim: unknown option '--x\\u009b\\xff\\u007f' (try 'rollumo-sim --help')" \
    '"$sim" "$(printf -- "--x\302\233\377\177")"'
printf 'print lives\n' > "$work/caf$(printf '\303\251')$(printf '\302\233').sim"
check 4 err "verify: $work/caf$(printf '\303\251')\\u009b.sim has no checkpoint" \
    '"$sim" --verify "$work/caf$(printf "\303\251\302\233").sim"'
check 2 err "rollumo-sim: -:1: unknown command 'frob\\u009b31m'" 'printf "frob\302\23331m\n" | "$sim" -'
check 2 err "rollumo-sim: -:1: unknown command 'frob\\x9b31m'"   'printf "frob\23331m\n" | "$sim" -'

# Over a pipe, a line runs as soon as it has arrived, and its output (an
# error line in its place among the events) is written before the next
# line is read: each line here is written only once the answer to the one
# before has been read.
coproc SIM { exec "$sim" - 2>&1; }
# Bash unsets SIM_PID once it has reaped the coprocess, which may be
# before the wait below.
sim_pid=$SIM_PID
stalled=0
answer() { # WANT: the next line the program writes; after one that never came, none is waited for
    [ "$stalled" -eq 0 ] || return 0
    local got
    IFS= read -r -t 10 got <&"${SIM[0]}" || { got="(nothing within 10 s)"; stalled=1; }
    [ "$got" = "$1" ] || { echo "FAIL: over a pipe: '$got', want '$1'"; failures=$((failures + 1)); }
}
say() { printf '%s\n' "$1" >&"${SIM[1]}"; }
answer "event: load frmstart"
answer "event: show frmstart"
say "x";                      answer "rollumo-sim: -:1: unknown command 'x'"
say "print lives";            answer "lives = 0"
say "click frmstart.opt(2)";  say "print lives"; answer "lives = 0"
say "click frmstart.cmdplay"; answer "event: unload frmstart"; answer "event: load frmgame"
answer "event: show frmgame"
say "tick 2 3";               answer "rollumo-sim: -:6: usage: tick [N] or tick S.T [N]"
say "print lives";            answer "lives = 3"
say "close frmgame";          answer "event: unload frmgame"; answer "event: end"
say "print level";            answer "rollumo-sim: -:9: the program has ended"
exec {SIM[1]}>&-
rc=0
wait "$sim_pid" || rc=$?
[ "$rc" -eq 2 ] || { echo "FAIL: over a pipe: exit $rc, want 2"; failures=$((failures + 1)); }

# At a terminal the end of the program ends the run: no more input is
# waited for, though the terminal stays open.
if command -v script > /dev/null; then
    coproc PTY { exec timeout 10 script -qec "exec '$sim'" /dev/null > "$work/pty" 2>&1; }
    exec {pty_in}>&"${PTY[1]}"
    pty_pid=$PTY_PID
    printf 'print lives\nclick frmstart.cmdquit\n' >&"$pty_in"
    rc=0
    wait "$pty_pid" || rc=$?
    exec {pty_in}>&-
    tr -d '\r' < "$work/pty" | grep -qx "event: end" || rc="no event: end in $(head -c 300 "$work/pty")"
    [ "$rc" = 0 ] || { echo "FAIL: at a terminal, after the end: $rc (124: still waiting)"; failures=$((failures + 1)); }
fi

# --- Rows with the whole of standard error and every file left: each
#     snippet runs in a folder of its own, and names the files it must
#     leave (NAME=same:FILE byte for byte the file of $work, NAME any).
n=0
row() { # NAME EXIT STDERR FILES SNIPPET
    local name=$1 want_rc=$2 want_err=$3 files=$4 snippet=$5
    local dir=$work/rows/$((n += 1))
    mkdir -p "$dir"
    local rc=0
    (cd "$dir" && bash -c "$snippet" > /dev/null 2> "$work/err") || rc=$?
    local why=()
    [ "$rc" -eq "$want_rc" ] || why+=("exit $rc, want $want_rc")
    [ "$(cat "$work/err")" = "$want_err" ] || why+=("stderr '$(head -c 600 "$work/err")', want '$want_err'")
    local want_names=() entry
    for entry in $files; do want_names+=("${entry%%=*}"); done
    local got want
    got=$(ls -A "$dir" | sort | tr '\n' ' ')
    want=$(printf '%s\n' "${want_names[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
    [ "$got" = "$want" ] || why+=("files '$got', want '$want'")
    for entry in $files; do
        local check=${entry#*=}
        [ "$check" = "$entry" ] && continue
        cmp -s "$dir/${entry%%=*}" "$work/${check#same:}" || why+=("${entry%%=*} is not ${check#same:}")
    done
    if [ ${#why[@]} -gt 0 ]; then
        echo "FAIL: $name:"
        printf '  %s\n' "${why[@]}"
        failures=$((failures + 1))
    fi
}

# An empty FILE is bad usage; only - reads standard input.
row "an empty SCRIPT" 2 'rollumo-sim: FILE is empty' '' 'echo "print lives" | "$sim" ""'
row "an empty --verify FILE" 2 'rollumo-sim: FILE is empty' '' 'echo "print lives" | "$sim" --verify ""'
row "--verify=" 2 'rollumo-sim: FILE is empty' '' 'echo "print lives" | "$sim" --verify='
row "an unset variable as the FILE" 2 'rollumo-sim: FILE is empty' '' 'unset REC; "$sim" --verify "$REC" < /dev/null'
row "- reads standard input" 0 '' 'out' 'echo "print lives" | "$sim" - > out && grep -qx "lives = 0" out'

# A recording as an older recorder wrote it (its checkpoint what dump
# prints), which still verifies; then the same cut as a kill or a full
# disk could cut it.
{ printf 'click frmstart.opt(3)\nclick frmstart.cmdplay\n# checkpoint '
  printf 'click frmstart.opt(3)\nclick frmstart.cmdplay\ndump\n' | "$sim" | tail -n 1; } > "$work/started.sim"
if ! "$sim" --verify "$work/started.sim" > /dev/null 2>&1; then
    echo "FAIL: an old recording's checkpoint (what dump prints) does not verify"; failures=$((failures + 1))
fi
{ cat "$work/started.sim"; printf 'tick 1'; } > "$work/torn.sim"
{ cat "$work/started.sim"; printf 'keydown 38\ntick 13\n'; } > "$work/cut.sim"
row "a last line without its end" 2 'rollumo-sim: torn.sim:4: the line has no end' 'torn.sim=same:torn.sim' \
    'cp "$work/torn.sim" . && "$sim" --verify torn.sim'
row "a recording that ends after a turn, before its checkpoint" 4 \
    'verify: cut.sim ends before its last checkpoint' 'cut.sim=same:cut.sim' \
    'cp "$work/cut.sim" . && "$sim" --verify cut.sim'
row "a plain run takes a last line without its end" 0 '' '' 'printf "print lives" | "$sim" -'

# Twenty error lines of one file, then how many more there were.
yes "$(printf 'bogus\302\233')" | head -n 5000 > "$work/bogus.sim"
err20=$(for i in $(seq 20); do printf "rollumo-sim: bogus.sim:%d: unknown command 'bogus\\\\u009b'\n" "$i"; done)
row "5000 bad lines" 2 "$err20
rollumo-sim: bogus.sim: 4980 more errors" 'bogus.sim=same:bogus.sim' 'cp "$work/bogus.sim" . && "$sim" bogus.sim'
row "bytes of no script, from a pipe" 2 "$(printf '%s\n' "$err20" | sed 's/bogus\.sim:/-:/')
rollumo-sim: -: 4980 more errors" '' '"$sim" < "$work/bogus.sim"'
# Binary noise: at most 21 lines, whatever it holds.
row "a megabyte of /dev/urandom" 0 '' '' \
    'head -c 1000000 /dev/urandom | "$sim" 2> err; [ "$(wc -l < err)" -le 21 ] && [ "$(wc -c < err)" -lt 20000 ]; r=$?; rm err; exit $r'

[ "$failures" -eq 0 ] && echo "all stream cases pass"
exit $((failures > 0))
