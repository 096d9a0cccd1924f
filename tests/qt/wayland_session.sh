#!/usr/bin/env bash
# wayland_session.sh PATH/TO/rollumo PATH/TO/APP_ID.desktop [RUNS [CLOSES]]: the
# game on Qt's Wayland platform under a headless Weston of its own
# (software rendering, no X server), as the client's own protocol log
# (WAYLAND_DEBUG) tells it:
# - started as the launcher entry starts it (its Exec line, no platform
#   named), the start window maps as an xdg_toplevel with the entry's app
#   id (its file name) and its title, and a fixed size (minimum = maximum,
#   so no maximise); the entry's icon is named by the same app id, which
#   is how an xdg-shell compositor finds the window's icon;
# - a short replay plays to the game-over window, whose Quit then ends the
#   program with exit status 0 within 2 s, in RUNS runs out of RUNS
#   (default 20); with a Qt before 6.8, no surface is destroyed while a
#   frame callback it asked for less than 200 ms before is still out (Qt
#   6.4's plugin could then free the callback twice, from two threads: an
#   abort), yet the play window, which waits for its last frame to come
#   back before it goes, is gone within 250 ms of the game-over window's
#   coming;
# - the play area moves in the compositor's own pictures: two of them,
#   taken by a second Weston's screenshooter a few ticks apart during a
#   slow replay, differ, and each is the offscreen picture of the play
#   window at one tick of the same replay, the later one at a later tick;
# - the play window closed by the replay, CLOSES times (default 50): each
#   run ends by itself with exit status 0 and nothing on standard error,
#   its recording closed with the close and a checkpoint after it (Qt's
#   Wayland plugin could wait for ever on its event thread while the
#   display was taken down); a run that hangs fails at a generous timeout,
#   and the slowest exit is reported;
# - when the compositor dies under a running game, the game says so in one
#   line and exits with status 1.
set -uo pipefail
usage="usage: wayland_session.sh PATH/TO/rollumo PATH/TO/APP_ID.desktop [RUNS [CLOSES]]"
game=${1:?$usage} entry=${2:?$usage} runs=${3:-20} closes=${4:-50}
app_id=$(basename "$entry" .desktop)
work=$(mktemp -d)
chmod 700 "$work"
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2> /dev/null && wait "$weston_pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY QT_SCALE_FACTOR
export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=rollumo-test QT_QPA_PLATFORM=wayland

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
    > "$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$work/$WAYLAND_DISPLAY" ] && break; sleep 0.05; done
[ -S "$work/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log"; echo "FAIL: Weston did not start"; exit 1; }

# The protocol log's lines start [MILLISECONDS.MICROSECONDS] of the wall
# clock, modulo 2^32 microseconds, and name objects interface@ID. From
# libwayland 1.23 on they start [HH:MM:SS.MICROSECONDS], the time of day
# (in UTC here), then the queue's name in braces, and name objects
# interface#ID: protocol() reads either as the first, with the time of
# day's microseconds modulo 2^32, and clock_us tells a moment the way the
# log does.
export TZ=UTC
protocol() { # LOG
    awk 'match($0, /^\[[0-9]+:[0-9]+:[0-9]+\.[0-9]+\] /) {
             split(substr($0, 2, RLENGTH - 3), t, /[:.]/)
             us = (((t[1] * 60 + t[2]) * 60 + t[3]) * 1000000 + t[4]) % 4294967296
             rest = substr($0, RLENGTH + 1); sub(/^\{[^}]*\} */, "", rest)
             $0 = sprintf("[%7d.%03d]  %s", int(us / 1000), us % 1000, rest) }
         { print }' "$1" | sed -E 's/([a-z_0-9]+)#([0-9]+)/\1@\2/g'
}
epoch_us() { echo "${EPOCHREALTIME/./}"; }
clock_us() { # LOG EPOCH_US: the moment EPOCH_US as LOG's lines count time
    if grep -qm 1 -E '^\[[0-9]+:[0-9]+:[0-9]+\.' "$1"; then
        echo $(((10#$2 % 86400000000) % 4294967296))
    else
        echo $((10#$2 % 4294967296))
    fi
}
stamp_us() { # LOG PATTERN: the time of the first line matching PATTERN
    protocol "$1" | grep -m 1 -E -e "$2" | sed -E 's/^\[ *([0-9]+)\.([0-9]{3})\].*/\1\2/'
}
toplevel_of() { # LOG TITLE: the xdg_toplevel object given TITLE
    protocol "$1" | grep -m 1 -oE "xdg_toplevel@[0-9]+\.set_title\(\"$2\"\)" | cut -d. -f1
}
surface_of() { # LOG TOPLEVEL: the wl_surface of TOPLEVEL (ids are reused: the
    # one it was made for)
    awk -v top="$2" '
        match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/) {
            split(substr($0, RSTART, RLENGTH), w, /[ ,()]+/); surface[w[4]] = w[5] }
        index($0, "get_toplevel(new id " top ")") {
            match($0, /xdg_surface@[0-9]+/); print surface[substr($0, RSTART, RLENGTH)]; exit }' <(protocol "$1")
}
let_go_early() { # LOG: the surfaces destroyed while a frame callback they
    # asked for less than 200 ms before was still out
    awk 'function ms(line) { match(line, /^\[ *[0-9]+\.[0-9]+\]/); split(substr(line, 2, RLENGTH - 2), t, ".")
                             return t[1] + t[2] / 1000 }
         /-> wl_surface@[0-9]+\.frame\(new id wl_callback@[0-9]+\)/ {
             match($0, /wl_surface@[0-9]+/); s = substr($0, RSTART, RLENGTH)
             match($0, /wl_callback@[0-9]+\)/); c = substr($0, RSTART, RLENGTH - 1)
             out[s] = c; asked[s] = ms($0); owner[c] = s; next }
         /^\[ *[0-9.]+\] +wl_callback@[0-9]+\.done/ {
             match($0, /wl_callback@[0-9]+/); c = substr($0, RSTART, RLENGTH)
             if (c in owner) { delete out[owner[c]]; delete owner[c] }; next }
         /-> wl_surface@[0-9]+\.destroy\(\)/ {
             match($0, /wl_surface@[0-9]+/); s = substr($0, RSTART, RLENGTH)
             if ((s in out) && ms($0) - asked[s] < 200)
                 printf "%s %.0f ms after it asked for %s; ", s, ms($0) - asked[s], out[s]
             delete out[s] }' <(protocol "$1")
}
last_commit_us() { # LOG SURFACE: the time of SURFACE's last commit
    protocol "$1" | grep -F -- "-> $2.commit()" | tail -n 1 | sed -E 's/^\[ *([0-9]+)\.([0-9]{3})\].*/\1\2/'
}

# The start window, mapped: its toplevel's title and app id, a configure
# acknowledged and a buffer committed to its surface. The game is started
# by the entry's Exec line, found on the PATH, with no platform named: with
# no X display Qt must take Wayland by itself.
icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$icon" = "$app_id" ] || fail "the launcher entry's icon is \"$icon\", not its app id $app_id"
read -ra launch <<< "$(sed -n 's/^Exec=//p' "$entry")"
log=$work/start.log
env -u QT_QPA_PLATFORM PATH="$(dirname "$game"):$PATH" WAYLAND_DEBUG=client "${launch[@]}" > "$work/start.out" 2> "$log" &
pid=$!
mapped() { # LOG: whether the start window's surface has had a buffer committed
    local top surface
    top=$(toplevel_of "$1" "Main Screen") && [ -n "$top" ] && surface=$(surface_of "$1" "$top") &&
        [ -n "$surface" ] && protocol "$1" | grep -q -- "-> $surface\.attach(wl_buffer@" &&
        protocol "$1" | grep -q -- "-> $surface\.commit()"
}
for _ in $(seq 200); do mapped "$log" && break; sleep 0.1; done
kill -TERM "$pid" 2> /dev/null; wait "$pid" 2> /dev/null
protocol "$log" > "$work/start.plain"
log=$work/start.plain
top=$(toplevel_of "$log" "Main Screen")
if [ -z "$top" ]; then
    fail "no xdg_toplevel titled Main Screen: $(grep -m 3 -E 'xdg_toplevel|error' "$log" | tr '\n' ' ')"
else
    grep -q -- "-> $top\.set_app_id(\"$app_id\")" "$log" || fail "the start window's app id: $(grep -m 1 "$top\.set_app_id" "$log")"
    min=$(grep -m 1 -oE -- "-> $top\.set_min_size\([0-9]+, [0-9]+\)" "$log" | grep -oE '\(.*\)')
    max=$(grep -m 1 -oE -- "-> $top\.set_max_size\([0-9]+, [0-9]+\)" "$log" | grep -oE '\(.*\)')
    [ -n "$min" ] && [ "$min" = "$max" ] || fail "the start window can be resized: minimum $min, maximum $max"
    surface=$(surface_of "$log" "$top")
    grep -q -- "-> ${surface:-none}\.attach(wl_buffer@" "$log" && grep -q -- "-> ${surface:-none}\.commit()" "$log" &&
        grep -q -- '-> xdg_surface@[0-9]*\.ack_configure' "$log" ||
        fail "the start window was not mapped (no configure acknowledged, or no buffer committed)"
    echo "start window: $top, title \"Main Screen\", app id $(grep -m 1 -oE "$top\.set_app_id\(\"[^\"]*\"\)" "$log" | cut -d'"' -f2), size $min"
fi

# The version of the Qt the game runs with, from its library's file name
# (libQt6Core.so.6.4.2), and whether that Qt frees a frame callback twice
# when a window hides as the callback comes.
qt=$(readlink -f "$(ldd "$game" | awk '$1 ~ /^libQt6Core\.so/ { print $3 }')" | sed -E 's/.*\.so\.//')
[ "$(printf '%s\n' "$qt" 6.8 | sort -V | head -n 1)" = 6.8 ] && races=false || races=true

# Impossible, Play!, roll up into the wall: the one life is lost and the
# game-over window opens; a second of its title growing (Timer1 runs
# every half second), then its Quit.
printf '%s\n' 'click frmstart.opt(3)' 'click frmstart.cmdplay' 'keydown 38' 'tick 200' \
    'tick frmgameover.Timer1 2' 'click frmgameover.cmdquit' > "$work/game_over.sim"
slowest=0 good=0 overlap=0
for run in $(seq "$runs"); do
    log=$work/run$run.log
    rc=0
    WAYLAND_DEBUG=client timeout 30 "$game" --replay "$work/game_over.sim" > "$work/run.out" 2> "$log" || rc=$?
    end=$(clock_us "$log" "$(epoch_us)")
    top=$(toplevel_of "$log" "Game Over")
    surface=$(surface_of "$log" "${top:-none}")
    shown=$(last_commit_us "$log" "${surface:-none}")
    if [ -z "$top" ] || [ -z "$shown" ]; then
        fail "run $run: no game-over window mapped (exit $rc): $(grep -v '^\[' "$log" | head -n 3 | tr '\n' ' ')"
        continue
    fi
    # From the window's last frame, drawn just before the click.
    took_ms=$(( ((end - shown) % 4294967296 + 4294967296) % 4294967296 / 1000 ))
    [ "$took_ms" -gt "$slowest" ] && slowest=$took_ms
    play=$(toplevel_of "$log" Rollumo)
    came=$(stamp_us "$log" "get_toplevel\(new id $top\)")
    went=$(stamp_us "$log" "-> ${play:-none}\.destroy\(\)")
    both_ms=
    [ -n "$came" ] && [ -n "$went" ] && both_ms=$(( ((went - came) % 4294967296 + 4294967296) % 4294967296 / 1000 ))
    [ -n "$both_ms" ] && [ "$both_ms" -gt "$overlap" ] && overlap=$both_ms
    if [ "$rc" -ne 0 ]; then
        fail "run $run: exit status $rc after Quit: $(grep -v '^\[' "$log" | head -n 3 | tr '\n' ' ')"
    elif [ "$took_ms" -gt 2000 ]; then
        fail "run $run: the program ended ${took_ms} ms after the game-over window's last frame"
    elif $races && early=$(let_go_early "$log") && [ -n "$early" ]; then
        fail "run $run: surfaces destroyed with a frame callback out: $early"
    elif [ -z "$both_ms" ] || [ "$both_ms" -gt 250 ]; then
        fail "run $run: the play window was still there ${both_ms:+$both_ms ms }after the game-over window came"
    else
        good=$((good + 1))
    fi
done
echo "game over then Quit (Qt $qt): exit 0 within 2 s$($races && echo ", no surface destroyed with its frame out"), in $good of $runs runs (slowest: $slowest ms after the last frame; the play window gone $overlap ms at most after the game-over window came)"

# The play area in the compositor's own pictures. A Weston of its own with
# the screenshooter (--debug) and no panel, its output the play window's
# size, so that the undecorated window covers it whole (a panel on its way
# in could stand over the window's top); the replay goes a tick every
# 0.156 s.
play_pictures() {
    local dir=$work/pictures socket=rollumo-shots shots=() ticks=() wpid pid size w h t k
    mkdir -p "$dir"
    printf '%s\n' 'click frmstart.opt(0)' 'click frmstart.cmdplay' 'keydown 40' 'tick 60' > "$dir/slow.sim"
    QT_QPA_PLATFORM=offscreen "$game" --replay "$dir/slow.sim" --speed 0 --screenshot "$dir/size" 2> /dev/null
    size=$(identify -format '%w %h' "$dir/size-frmgame.png" 2> /dev/null) || { fail "no offscreen play picture"; return; }
    read -r w h <<< "$size"
    printf '%s\n' '[shell]' 'panel-position=none' > "$dir/weston.ini"
    weston --backend=headless-backend.so --use-pixman --socket=$socket --idle-time=0 --config="$dir/weston.ini" \
        --debug --width="$w" --height="$h" > "$dir/weston.log" 2>&1 &
    wpid=$!
    for _ in $(seq 100); do [ -S "$work/$socket" ] && break; sleep 0.05; done
    WAYLAND_DISPLAY=$socket QT_WAYLAND_DISABLE_WINDOWDECORATION=1 WAYLAND_DEBUG=client \
        "$game" --replay "$dir/slow.sim" --speed 0.1 > /dev/null 2> "$dir/game.log" &
    pid=$!
    for _ in $(seq 200); do [ -n "$(toplevel_of "$dir/game.log" Rollumo)" ] && break; sleep 0.05; done
    sleep 1.5
    for k in 1 2; do
        (cd "$dir" && mkdir -p "shot$k" && cd "shot$k" && WAYLAND_DISPLAY=$socket weston-screenshooter > /dev/null 2>&1)
        shots+=("$(ls "$dir/shot$k"/*.png 2> /dev/null | head -n 1)")
        [ "$k" -eq 1 ] && sleep 2
    done
    kill "$pid" "$wpid" 2> /dev/null
    wait "$pid" "$wpid" 2> /dev/null
    # Pictures compared by their pixels' digest.
    pixels() { convert "$@" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
    for k in 0 1; do
        [ -n "${shots[$k]}" ] || { fail "the screenshooter took no picture: $(tail -n 2 "$dir/weston.log" | tr '\n' ' ')"; return; }
        pixels "${shots[$k]}" -crop "${w}x${h}+0+0" +repage > "$dir/digest$k"
    done
    # Frozen: the same pixels in both.
    if [ "$(cat "$dir/digest0")" = "$(cat "$dir/digest1")" ]; then
        fail "the play area did not change in the compositor's pictures 2 s apart (a frozen maze)"
        return
    fi
    # The tick each picture shows, from the offscreen pictures of the same
    # replay cut after each tick.
    ticks=(- -)
    for t in $(seq 0 60); do
        printf '%s\n' 'click frmstart.opt(0)' 'click frmstart.cmdplay' 'keydown 40' "tick $t" > "$dir/t.sim"
        QT_QPA_PLATFORM=offscreen "$game" --replay "$dir/t.sim" --speed 0 --screenshot "$dir/t" 2> /dev/null
        picture=$(pixels "$dir/t-frmgame.png")
        for k in 0 1; do
            [ "${ticks[$k]}" = - ] && grep -qx "$picture" "$dir/digest$k" && ticks[$k]=$t
        done
        [ "${ticks[1]}" != - ] && break
    done
    if [ "${ticks[0]}" = - ] || [ "${ticks[1]}" = - ]; then
        fail "a compositor picture of the play area is no offscreen picture of the replay (ticks ${ticks[*]})"
    elif [ "${ticks[1]}" -le "${ticks[0]}" ]; then
        fail "the later compositor picture shows tick ${ticks[1]}, the earlier tick ${ticks[0]}"
    fi
    echo "play area in the compositor's pictures: tick ${ticks[0]}, then tick ${ticks[1]}"
}
play_pictures
# The play window closed, again and again, each run recording.
printf '%s\n' 'click frmstart.opt(0)' 'click frmstart.cmdplay' 'tick 20' 'close frmgame' > "$work/close.sim"
slowest=0 good=0
for run in $(seq "$closes"); do
    rec=$work/close$run.rec
    rc=0
    started=$(epoch_us)
    timeout 30 "$game" --record "$rec" --replay "$work/close.sim" > "$work/close.out" 2> "$work/close.err" || rc=$?
    took_ms=$(( (($(epoch_us) - started) % 4294967296 + 4294967296) % 4294967296 / 1000 ))
    [ "$took_ms" -gt "$slowest" ] && slowest=$took_ms
    if [ "$rc" -eq 124 ]; then
        fail "close $run: the program still ran 30 s after the play window was closed"
    elif [ "$rc" -ne 0 ] || [ -s "$work/close.err" ]; then
        fail "close $run: exit status $rc: $(head -n 3 "$work/close.err" | tr '\n' ' ')"
    elif [ "$(tail -n 2 "$rec" | sed -n 1p)" != "close frmgame" ] || [[ "$(tail -n 1 "$rec")" != "# checkpoint "* ]]; then
        fail "close $run: the recording does not end with the close and a checkpoint: $(tail -n 2 "$rec" | cut -c1-60 | tr '\n' '|')"
    else
        good=$((good + 1))
    fi
    rm -f "$rec"
done
echo "play window closed: exit 0 and a whole recording in $good of $closes runs (slowest run: $slowest ms)"

# The compositor killed under a running game (the play window up, its
# timer running once the short replay is over): one line, exit status 1.
printf '%s\n' 'click frmstart.opt(0)' 'click frmstart.cmdplay' > "$work/play.sim"
WAYLAND_DEBUG=client "$game" --replay "$work/play.sim" > "$work/dead.out" 2> "$work/dead.log" &
pid=$!
for _ in $(seq 200); do [ -n "$(toplevel_of "$work/dead.log" Rollumo)" ] && break; sleep 0.05; done
[ -n "$(toplevel_of "$work/dead.log" Rollumo)" ] || fail "no play window before the compositor was killed"
sleep 0.5
kill "$weston_pid"
wait "$weston_pid" 2> /dev/null
weston_pid=
for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2> /dev/null; then
    kill -KILL "$pid"
    fail "the game still ran 5 s after the compositor was killed"
fi
wait "$pid"
rc=$?
said=$(grep -v '^\[' "$work/dead.log")
[ "$rc" -eq 1 ] || fail "exit status $rc after the compositor was killed, want 1: $said"
[ "$said" = "rollumo: lost the display: the Wayland connection broke" ] ||
    fail "after the compositor was killed the game said: $said"
echo "compositor killed: exit $rc, \"$said\""

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
