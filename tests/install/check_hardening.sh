#!/usr/bin/env bash
# check_hardening.sh [--no-fortify-check] PROGRAM...: reads each PROGRAM
# with readelf and fails unless it was built hardened: a position-
# independent executable, relocations read-only after start and bound then
# (GNU_RELRO and BIND_NOW), the stack protector linked in
# (__stack_chk_fail) and fortified libc calls (__*_chk). Clang 14 cannot
# fortify glibc's printf family, so a program it built may have no _chk
# call to show: --no-fortify-check leaves that one out. Prints one line of
# findings per program.
set -uo pipefail
want_checked=yes
if [ "${1:-}" = --no-fortify-check ]; then want_checked=no; shift; fi
failures=0
for program in "$@"; do
    name=$(basename "$program")
    header=$(readelf -hW "$program" 2>&1) || { echo "FAIL: $name: $header"; failures=$((failures + 1)); continue; }
    dynamic=$(readelf -dW "$program")
    segments=$(readelf -lW "$program")
    symbols=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)
    checked=$(grep -E '^__[a-z0-9_]+_chk$' <<< "$symbols" | grep -vx '__stack_chk_fail' | tr '\n' ' ')
    problems=()
    grep -q 'Type: *DYN' <<< "$header" && grep -q 'FLAGS_1.*PIE' <<< "$dynamic" || problems+=("not PIE")
    grep -q GNU_RELRO <<< "$segments" || problems+=("no GNU_RELRO")
    grep -qE '\(FLAGS\).*BIND_NOW' <<< "$dynamic" || problems+=("no BIND_NOW")
    grep -qx '__stack_chk_fail' <<< "$symbols" || problems+=("no __stack_chk_fail")
    [ -n "$checked" ] || [ "$want_checked" = no ] || problems+=("no fortified _chk call")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "$name: PIE, GNU_RELRO, BIND_NOW, __stack_chk_fail, ${checked% }"
    else
        echo "FAIL: $name: $(IFS=,; echo "${problems[*]}" | sed 's/,/, /g')"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
