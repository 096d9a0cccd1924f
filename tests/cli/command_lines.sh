#!/usr/bin/env bash
# Both programs' command lines, run with no display at all: each case gives
# the arguments, the exit code, the stream that must hold the output (the
# other must stay empty) and a pattern its first line must match.
set -uo pipefail
game=$1 sim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
printf 'print lives\n' > "$work/one.sim"
# A recording of no event: the state at the start as its checkpoint.
printf '# checkpoint %s\nprint lives\n' "$(printf 'dump\n' | "$sim" | tail -n 1)" > "$work/checked.sim"
# A recording whose one checkpoint no longer holds: the state at the
# start, with one value changed.
printf '# checkpoint %s\nprint lives\n' "$(printf 'dump\n' | "$sim" | tail -n 1 | sed 's/"lives":0/"lives":4/')" \
    > "$work/changed.sim"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failures=0
check() { # PROGRAM EXIT STREAM PATTERN ARGS...
    local program=$1 want_rc=$2 stream=$3 pattern=$4; shift 4
    local rc=0
    "$program" "$@" < /dev/null > "$work/out" 2> "$work/err" || rc=$?
    local got other
    if [ "$stream" = out ]; then got=$work/out other=$work/err; else got=$work/err other=$work/out; fi
    local first; first=$(head -n 1 "$got")
    local why=""
    [ "$rc" -eq "$want_rc" ] || why="exit $rc, want $want_rc"
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    [[ $first == $pattern ]] || why="$why; first line '$first', want '$pattern'"
    [ -s "$other" ] && why="$why; unexpected output on the other stream: $(head -n 2 "$other")"
    if [ "$stream" = err ] && [ "$(wc -l < "$got")" -ne 1 ]; then why="$why; want one line on stderr"; fi
    if [ -n "$why" ]; then
        echo "FAIL: $(basename "$program") $*: ${why#; }"
        failures=$((failures + 1))
    fi
}

v=$("$sim" --version | cut -d' ' -f2)
[[ $v =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL: no version in rollumo-sim --version"; failures=$((failures + 1)); }

#     program exit stream pattern                                              arguments
check "$game" 0 out "Usage: rollumo \[OPTION\]..."                                --help
check "$game" 0 out "Usage: rollumo \[OPTION\]..."                                -h
check "$game" 0 out "rollumo $v"                                                --version
check "$game" 0 out "rollumo $v"                                                --scale 2 -platform offscreen --version
check "$game" 2 err "rollumo: unknown option '--bogus' (try 'rollumo --help')"  --bogus
check "$game" 2 err "rollumo: unknown option '-x' (try 'rollumo --help')"       -x
check "$game" 2 err "rollumo: unexpected argument 'stray' (try 'rollumo --help')" stray
check "$game" 2 err "rollumo: --scale 0.4: the factor must be from 0.5 to 4"    --scale 0.4
check "$game" 2 err "rollumo: --scale 4.5: the factor must be from 0.5 to 4"    --scale 4.5
check "$game" 2 err "rollumo: --scale big: the factor must be from 0.5 to 4"    --scale big
check "$game" 2 err "rollumo: missing value after '--scale'*"                   --scale
check "$game" 1 err "rollumo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
check "$game" 1 err "rollumo: cannot open a display: *nosuch*"                  -platform nosuch
check "$game" 1 err "rollumo: cannot open a display: could not connect to display :1023.0" --scale 0.5 -display :1023.0
check env     1 err "rollumo: cannot open a display: could not connect to display :1023" DISPLAY=:1023 "$game"
check "$game" 2 err "rollumo: cannot create $work/nowhere/game.sim: No such file or directory" --record "$work/nowhere/game.sim"
check "$game" 2 err "rollumo: cannot create $work/folder: Is a directory"      --record "$work/folder"
check "$game" 2 err "rollumo: missing value after '--record'*"                  --record
check "$game" 2 err "rollumo: cannot read $work/missing.sim: No such file or directory" --replay "$work/missing.sim"
check "$game" 2 err "rollumo: cannot read $work/folder: Is a directory"        --replay "$work/folder"
check "$game" 2 err "rollumo: --speed needs --replay or --demo (try 'rollumo --help')" --speed 2
check "$game" 2 err "rollumo: --screenshot needs --replay or --demo (try 'rollumo --help')" --screenshot shot
speed_range="the speed must be 0, or a number from 0.000001 to 1000000"
check "$game" 2 err "rollumo: --speed -1: $speed_range"                         --replay "$work/one.sim" --speed -1
check "$game" 2 err "rollumo: --speed fast: $speed_range"                       --replay "$work/one.sim" --speed fast
check "$game" 2 err "rollumo: --speed inf: $speed_range"                        --replay "$work/one.sim" --speed inf
check "$game" 2 err "rollumo: --speed nan: $speed_range"                        --replay "$work/one.sim" --speed nan
check "$game" 2 err "rollumo: --speed 4e-7: $speed_range"                       --replay "$work/one.sim" --speed 4e-7
check "$game" 2 err "rollumo: --speed 1e-300: $speed_range"                     --replay "$work/one.sim" --speed 1e-300
check "$game" 2 err "rollumo: --speed 2e6: $speed_range"                        --replay "$work/one.sim" --speed 2e6
check "$game" 1 err "rollumo: cannot open a display: *"                         --replay "$work/one.sim" --speed 1e-6
check "$game" 1 err "rollumo: cannot open a display: *"                         --replay "$work/one.sim" --speed 1e6
check "$game" 1 err "rollumo: cannot open a display: *"                         --replay "$work/one.sim" --speed 0
# Given twice, or empty: bad usage, before the display is looked for.
check "$game" 2 err "rollumo: --record is given twice"                          --record a.sim --record b.sim
check "$game" 2 err "rollumo: --replay is given twice"                          --replay "$work/one.sim" --replay="$work/one.sim"
check "$game" 2 err "rollumo: --scale is given twice"                           --scale 2 --scale 2
check "$game" 2 err "rollumo: --speed is given twice"                           --replay "$work/one.sim" --speed 1 --speed 2
check "$game" 2 err "rollumo: --screenshot is given twice"                      --replay "$work/one.sim" --screenshot a --screenshot b
check "$game" 2 err "rollumo: --record: FILE is empty (try 'rollumo --help')"   --record ""
check "$game" 2 err "rollumo: --replay: FILE is empty (try 'rollumo --help')"   --replay=
check "$game" 2 err "rollumo: --screenshot: PREFIX is empty (try 'rollumo --help')" --replay "$work/one.sim" --screenshot ""
check "$game" 2 err "rollumo: --demo: unknown difficulty 'fast' (easy, medium, hard or impossible)" --demo fast
check "$game" 2 err "rollumo: --demo: unknown difficulty 'x' (easy, medium, hard or impossible)" --speed 0 --demo=x
check "$game" 2 err "rollumo: --demo and --replay cannot go together (try 'rollumo --help')" --demo hard --replay "$work/one.sim"
# A difficulty in any case: past the command line, to the display.
check "$game" 1 err "rollumo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set" --demo Easy
check "$game" 1 err "rollumo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set" --demo=IMPOSSIBLE
check "$game" 1 err "rollumo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set" --demo impossible --speed 2
check "$game" 1 err "rollumo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set" --replay "$work/one.sim" --speed 0.5
check "$game" 2 err "rollumo: cannot read $work/missing.sim: No such file or directory" --ghost "$work/missing.sim"
check "$game" 2 err "rollumo: cannot read $work/folder: Is a directory"        --ghost "$work/folder" --replay "$work/one.sim"
check "$game" 2 err "rollumo: missing value after '--ghost'*"                   --ghost
check "$game" 1 err "rollumo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set" --ghost "$work/one.sim"
check "$sim"  0 out "Usage: rollumo-sim \[OPTION\]... \[SCRIPT\]"                   --help
check "$sim"  0 out "rollumo-sim $v"                                            --version
check "$sim"  0 out "event: load frmstart"                                      -
check "$sim"  0 out "event: load frmstart"                                      "$work/one.sim"
check "$sim"  0 out "event: load frmstart"                                      -- "$work/one.sim"
check "$sim"  2 err "rollumo-sim: unknown option '--bogus' (try 'rollumo-sim --help')" --bogus
check "$sim"  2 err "usage: rollumo-sim \[OPTION\]... \[SCRIPT\]"                   "$work/one.sim" "$work/one.sim"
check "$sim"  2 err "rollumo-sim: cannot read $work/missing.sim: No such file or directory" "$work/missing.sim"
check "$sim"  2 err "rollumo-sim: cannot read $work/folder: Is a directory"    "$work/folder"
check "$sim"  0 out "event: load frmstart"                                      --verify "$work/checked.sim"
check "$sim"  0 out "event: load frmstart"                                      --verify="$work/checked.sim"
check "$sim"  2 err "rollumo-sim: --verify needs a FILE (try 'rollumo-sim --help')" --verify
check "$sim"  2 err "usage: rollumo-sim --verify FILE"                          --verify "$work/one.sim" "$work/one.sim"
check "$sim"  2 err "rollumo-sim: --verify is given twice"                      --verify "$work/one.sim" --verify "$work/one.sim"
check "$sim"  2 err "rollumo-sim: cannot read $work/missing.sim: No such file or directory" --verify "$work/missing.sim"
check "$sim"  2 err "rollumo-sim: --no-timing needs --solve (try 'rollumo-sim --help')" --no-timing
check "$sim"  2 err "rollumo-sim: --no-timing needs --solve (try 'rollumo-sim --help')" --no-timing "$work/one.sim"
check "$sim"  2 err "usage: rollumo-sim --solve DIFFICULTY \[--no-timing\] \[--solve-memory MiB\]" --no-timing --solve easy "$work/one.sim"
check "$sim"  2 err "usage: rollumo-sim --solve DIFFICULTY \[--no-timing\] \[--solve-memory MiB\]" --solve easy --verify "$work/one.sim"
check "$sim"  2 err "rollumo-sim: --solve is given twice"                       --solve easy --solve hard
check "$sim"  2 err "rollumo-sim: --solve is given twice"                       --solve=easy --solve easy
check "$sim"  2 err "rollumo-sim: --solve: unknown difficulty 'fast' (easy, medium, hard or impossible)" --solve fast
check "$sim"  2 err "rollumo-sim: --solve needs a DIFFICULTY: easy, medium, hard or impossible" --solve
check "$sim"  2 err "rollumo-sim: --solve-memory needs --solve (try 'rollumo-sim --help')" --solve-memory 64
check "$sim"  2 err "rollumo-sim: --solve-memory needs MiB (try 'rollumo-sim --help')" --solve easy --solve-memory
check "$sim"  2 err "rollumo-sim: --solve-memory is given twice"                --solve easy --solve-memory 8 --solve-memory=9
memory_range="the budget must be a whole number of MiB from 1 to 1048576"
check "$sim"  2 err "rollumo-sim: --solve-memory 0: $memory_range"              --solve easy --solve-memory 0
check "$sim"  2 err "rollumo-sim: --solve-memory 1.5: $memory_range"            --solve easy --solve-memory 1.5
check "$sim"  2 err "rollumo-sim: --solve-memory -8: $memory_range"             --solve easy --solve-memory=-8
check "$sim"  2 err "rollumo-sim: --solve-memory 1048577: $memory_range"        --solve easy --solve-memory 1048577
# The Easy search needs far more than 8 MiB: it stops at the budget, exit 3.
check "$sim"  3 err "rollumo-sim: the search for easy needs more than 8 MiB (it stopped at tick [0-9]*; --solve-memory MiB allows more)" --solve EASY --solve-memory 8
if [ "$(id -u)" -ne 0 ]; then   # root reads every file
    printf 'tick\n' > "$work/locked.sim"; chmod 000 "$work/locked.sim"
    check "$sim" 2 err "rollumo-sim: cannot read $work/locked.sim: Permission denied" "$work/locked.sim"
fi

# A checkpoint that differs: the events on standard output as ever, the
# difference on standard error, exit 4.
rc=0
"$sim" --verify "$work/changed.sim" > "$work/out" 2> "$work/err" || rc=$?
if [ "$rc" -ne 4 ] || [ "$(cat "$work/err")" != "verify: $work/changed.sim:1: lives recorded 4, replayed 0" ] ||
    [ "$(head -n 1 "$work/out")" != "event: load frmstart" ] || grep -q '^lives' "$work/out"; then
    echo "FAIL: rollumo-sim --verify changed.sim: exit $rc, stderr '$(cat "$work/err")'"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "all command-line cases pass"
exit $((failures > 0))
