# Sourced by the tests that signal a program: catching PID waits (up to
# 10 s) until the process has its own handler of SIGTERM, so that a signal
# sent then meets the program's handling and not the default death.
catching() {
    local caught
    for _ in $(seq 200); do
        caught=$(sed -n "s/^SigCgt:\t//p" "/proc/$1/status" 2> /dev/null) || return 0
        [ -n "$caught" ] && [ $((0x$caught & 0x4000)) -ne 0 ] && return 0
        sleep 0.05
    done
}
