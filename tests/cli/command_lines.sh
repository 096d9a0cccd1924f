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
check "$sim"  0 out "Usage: rollumo-sim \[OPTION\]... \[SCRIPT\]"                   --help
check "$sim"  0 out "rollumo-sim $v"                                            --version
check "$sim"  0 out "event: load frmstart"                                      -
check "$sim"  0 out "event: load frmstart"                                      "$work/one.sim"
check "$sim"  0 out "event: load frmstart"                                      -- "$work/one.sim"
check "$sim"  2 err "rollumo-sim: unknown option '--bogus' (try 'rollumo-sim --help')" --bogus
check "$sim"  2 err "usage: rollumo-sim \[OPTION\]... \[SCRIPT\]"                   "$work/one.sim" "$work/one.sim"
check "$sim"  2 err "rollumo-sim: cannot read $work/missing.sim: No such file or directory" "$work/missing.sim"
check "$sim"  2 err "rollumo-sim: cannot read $work/folder: Is a directory"    "$work/folder"
if [ "$(id -u)" -ne 0 ]; then   # root reads every file
    printf 'tick\n' > "$work/locked.sim"; chmod 000 "$work/locked.sim"
    check "$sim" 2 err "rollumo-sim: cannot read $work/locked.sim: Permission denied" "$work/locked.sim"
fi

[ "$failures" -eq 0 ] && echo "all command-line cases pass"
exit $((failures > 0))
