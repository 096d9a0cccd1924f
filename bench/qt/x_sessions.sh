# Shared by the session benchmarks: sessions by name, each an X server of
# its own and a program in it, the game's windows found by title, a game
# started on Easy, a player who rolls the ball down and up every few
# seconds, and the CPU time of a process or of sessions. Source it; it sets
# $work (removed at exit) and kills the processes in $pids at exit.

for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed (xvfb, xdotool)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A session NAME: an X server of its own (display_of[NAME], its process
# xserver_of[NAME]) and the program launched in it (pid_of[NAME]).
declare -A display_of xserver_of pid_of

# Starts session NAME's X server; its display number goes into $display
# too. (Not in a subshell, so that the cleanup knows its process.)
start_x() {
    local name=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/$name.display" > /dev/null 2>&1 &
    pids+=($!)
    xserver_of[$name]=$!
    for _ in $(seq 200); do [ -s "$work/$name.display" ] && break; sleep 0.02; done
    [ -s "$work/$name.display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    display=$(head -1 "$work/$name.display")
    display_of[$name]=$display
}

# Starts COMMAND in the background in session NAME's X server, its output
# in $work/NAME.log; it is stopped at exit.
launch() { # NAME COMMAND...
    local name=$1
    shift
    DISPLAY=:${display_of[$name]} "$@" > "$work/$name.log" 2>&1 &
    pid_of[$name]=$!
    pids+=($!)
}

find_window() { # DISPLAY TITLE
    DISPLAY=:$1 xdotool search --onlyvisible --name "^$2\$" 2> /dev/null | head -1 || true
}

wait_window() {
    local id=""
    for _ in $(seq 500); do
        id=$(find_window "$1" "$2")
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.01
    done
    echo "no window \"$2\"" >&2
    exit 1
}

# Easy, then Play! (in a game run with --scale SCALE, when given)
start_game() { # DISPLAY START_WINDOW [SCALE]
    local k=${3:-1}
    DISPLAY=:$1 xdotool mousemove --window "$2" "$(awk -v k="$k" 'BEGIN { print int(392 * k) }')" \
        "$(awk -v k="$k" 'BEGIN { print int(112 * k) }')" click 1
    sleep 0.2
    DISPLAY=:$1 xdotool mousemove --window "$2" "$(awk -v k="$k" 'BEGIN { print int(272 * k) }')" \
        "$(awk -v k="$k" 'BEGIN { print int(232 * k) }')" click 1
    wait_window "$1" Rollumo > /dev/null
}

# The ball goes down and back up in the free column at the start, every
# few seconds, so that the game draws what a player's would.
play_for() { # DISPLAY SECONDS
    local end=$((SECONDS + $2))
    while [ $SECONDS -lt $end ]; do
        DISPLAY=:$1 xdotool keydown Down; sleep 0.5; DISPLAY=:$1 xdotool keyup Down
        DISPLAY=:$1 xdotool keydown Up; sleep 0.5; DISPLAY=:$1 xdotool keyup Up
        sleep 2
    done
}

# Plays in every session NAME at once for SECONDS, and waits for all.
play_together() { # SECONDS NAME...
    local seconds=$1 name players=()
    shift
    for name; do
        play_for "${display_of[$name]}" "$seconds" &
        players+=($!)
    done
    wait "${players[@]}"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Nanoseconds on a CPU so far, summed over the process's threads, and the
# peak resident memory in kB.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'
}
peak_kb() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }

# For each session NAME, the nanoseconds on a CPU so far of its program and
# of its X server; then the clock's, for the time between two of these.
sessions_cpu_ns() { # NAME...
    local name
    for name; do printf '%s %s ' "$(cpu_ns "${pid_of[$name]}")" "$(cpu_ns "${xserver_of[$name]}")"; done
    date +%s%N
}

# Ends the benchmark when the program of a session NAME has stopped: its
# figures would mean nothing.
still_running() { # NAME...
    local name
    for name; do
        kill -0 "${pid_of[$name]}" 2> /dev/null || { echo "${0##*/}: $name stopped during the run" >&2; exit 1; }
    done
}

