#!/usr/bin/env bash
# rollumo-sim against streams that fail, a pipe driven line by line, and
# names and files that are not what they seem: each case runs a shell
# snippet with $sim set, and names the exit code, the stream and a line
# that stream must hold. The rows of the table at the end (limits and
# signals) name the whole of standard error and every file left.
#   sim_streams.sh PATH/TO/rollumo-sim [--no-memory-limit]
# The memory limit is left out under AddressSanitizer, whose shadow memory
# alone is larger than any limit worth setting.
set -uo pipefail
export sim=$(realpath "$1")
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

# --- Limits and signals, a table: each row runs its snippet in a folder of
#     its own and names the exit code, the whole of standard error and
#     every file the folder holds afterwards, with what each must hold:
#     NAME=same:FIXTURE (byte for byte), NAME=size:BYTES, or NAME (any).
fix=$work/fixtures
mkdir "$fix"
export fix
printf 'event: load frmstart\nevent: show frmstart\nlives = 0\n' > "$fix/one.out"
printf 'click frmstart.opt(3)\nclick frmstart.cmdplay\nkeydown 38\ntick 200\ntick frmgameover.Timer1 2000000000\n' \
    > "$fix/long.sim"
# What it prints before its last line, which prints nothing.
sed '$d' "$fix/long.sim" | "$sim" - > "$fix/long.out"
. "$(dirname "$0")/../catching_sigterm.sh"
export -f catching
# A job started with & in a script ignores SIGINT; one started from a
# terminal does not.
export signals="env --default-signal=INT,HUP,TERM"
. "$(dirname "$0")/../folder_rows.sh"
check_file() { # PATH KIND ARG
    case $2 in
    same) cmp -s "$1" "$fix/$3" || echo "'$(head -c 200 "$1")', not $3" ;;
    size) [ "$(stat -c %s "$1")" -eq "$3" ] || echo "$(stat -c %s "$1") bytes" ;;
    esac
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
  printf 'click frmstart.opt(3)\nclick frmstart.cmdplay\ndump\n' | "$sim" | tail -n 1; } > "$fix/started.sim"
if ! "$sim" --verify "$fix/started.sim" > /dev/null 2>&1; then
    echo "FAIL: an old recording's checkpoint (what dump prints) does not verify"; failures=$((failures + 1))
fi
{ cat "$fix/started.sim"; printf 'tick 1'; } > "$fix/torn.sim"
{ cat "$fix/started.sim"; printf 'keydown 38\ntick 13\n'; } > "$fix/cut.sim"
row "a last line without its end" 2 'rollumo-sim: torn.sim:4: the line has no end' 'torn.sim=same:torn.sim' \
    'cp "$fix/torn.sim" . && "$sim" --verify torn.sim'
row "a recording that ends after a turn, before its checkpoint" 4 \
    'verify: cut.sim ends before its last checkpoint' 'cut.sim=same:cut.sim' \
    'cp "$fix/cut.sim" . && "$sim" --verify cut.sim'
row "a plain run takes a last line without its end" 0 '' '' 'printf "print lives" | "$sim" -'

# Twenty error lines of one file, then how many more there were.
yes "$(printf 'bogus\302\233')" | head -n 5000 > "$fix/bogus.sim"
err20=$(for i in $(seq 20); do printf "rollumo-sim: bogus.sim:%d: unknown command 'bogus\\\\u009b'\n" "$i"; done)
row "5000 bad lines" 2 "$err20
rollumo-sim: bogus.sim: 4980 more errors" 'bogus.sim=same:bogus.sim' 'cp "$fix/bogus.sim" . && "$sim" bogus.sim'
row "bytes of no script, from a pipe" 2 "$(printf '%s\n' "$err20" | sed 's/bogus\.sim:/-:/')
rollumo-sim: -: 4980 more errors" '' '"$sim" < "$fix/bogus.sim"'
# Binary noise: at most 21 lines, whatever it holds.
row "a megabyte of /dev/urandom" 0 '' '' \
    'head -c 1000000 /dev/urandom | "$sim" 2> err; [ "$(wc -l < err)" -le 21 ] && [ "$(wc -c < err)" -lt 20000 ]; r=$?; rm err; exit $r'

row "output past the file-size limit" 2 'rollumo-sim: write error: File too large' 'out=size:8192' \
    'ulimit -f 8; yes "print lives" | head -n 100000 | "$sim" - > out'
row "a route past the file-size limit" 2 'rollumo-sim: write error: File too large' 'out=size:1024' \
    'ulimit -f 1; "$sim" --solve easy > out'
row "help on a full disk" 2 'rollumo-sim: write error: No space left on device' '' '"$sim" --help > /dev/full'
for signal in TERM:143 INT:130 HUP:129; do
    row "SIG${signal%:*} while the next line is awaited" "${signal#*:}" '' 'in.fifo out=same:one.out' \
        'mkfifo in.fifo; { printf "print lives\n"; exec sleep 60; } > in.fifo & writer=$!
         '"$signals"' "$sim" in.fifo > out & pid=$!
         until grep -q lives out 2> /dev/null || ! kill -0 $pid 2> /dev/null; do sleep 0.05; done
         kill -'"${signal%:*}"' $pid; wait $pid; rc=$?; kill $writer; exit $rc'
done
row "SIGTERM in a tick line of years" 143 '' 'out=same:long.out' \
    '$signals "$sim" "$fix/long.sim" > out & pid=$!
     catching $pid; sleep 0.5; kill -TERM $pid; wait $pid'
row "SIGINT during a search" 130 '' 'out=size:0' \
    '$signals "$sim" --solve hard > out & pid=$!
     catching $pid; kill -INT $pid; wait $pid'
# Standard output is a pipe that is no longer read, and full from the
# start: the output cannot be flushed, so the first signal cannot end the
# run; a second ends it at once, with its own status.
row "a second signal while the run cannot end" 130 '' 'out.fifo' \
    'mkfifo out.fifo; exec 3<> out.fifo; head -c 65536 /dev/zero >&3
     yes "print lives" | '"$signals"' "$sim" - > out.fifo 3<&- & pid=$!
     catching $pid; kill -TERM $pid; sleep 0.3; kill -INT $pid; wait $pid'

[ "$failures" -eq 0 ] && echo "all stream cases pass"
exit $((failures > 0))
