#!/usr/bin/env bash
# The game's files and streams that go wrong, a table for each kind: the
# replayed script, the recording, the pictures, and what messages echo of
# them, the signals that end a game, and scripts from pipes whose writer
# holds back its next line. Offscreen, no X server (window_faults.sh has
# the same signals and pipes in an X server).
#   game_streams.sh PATH/TO/rollumo PATH/TO/rollumo-sim
#
# Each row runs a shell snippet in a folder of its own (the fixtures are in
# $fix) and names the exit code, the whole of standard error, and every
# file the folder holds afterwards, none more, with what each must hold:
#   NAME=same:FIXTURE  byte for byte the fixture (its size with it)
#   NAME=text:TEXT     exactly TEXT and a newline
#   NAME=head:TEXT     TEXT as its first line
#   NAME=png           one whole PNG: its signature, and IEND at its end
#   NAME=verifies      a recording that rollumo-sim --verify passes
#   NAME=link:TARGET   a symbolic link to TARGET
#   NAME=played        a recording that verifies and ends as a game ended
#                      mid-play does: a tick line of played ticks, then a
#                      checkpoint
#   NAME               a file of any content
set -uo pipefail
game=$(realpath "${1:?usage: game_streams.sh PATH/TO/rollumo PATH/TO/rollumo-sim}")
sim=$(realpath "${2:?usage: game_streams.sh PATH/TO/rollumo PATH/TO/rollumo-sim}")
export game sim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export fix=$work/fixtures
mkdir "$fix"
version=$("$game" --version | cut -d' ' -f2)

printf 'print lives\n' > "$fix/one.sim"
printf 'click frmstart.opt(0)\nclick frmstart.cmdplay\ntick 10\n' > "$fix/short.sim"
# Half a second at speed 1: long enough for the rows that meet a running game.
printf 'click frmstart.opt(0)\nclick frmstart.cmdplay\ntick 32\n' > "$fix/slow.sim"
printf 'click frmstart.cmdquit\n' > "$fix/quit.sim"
printf 'bogus\nclick frmstart.cmdquit\n' > "$fix/bad_quit.sim"
printf 'click frmstart.cmdquit\nprint lives\n' > "$fix/past_end.sim"
printf 'not a picture\n' > "$fix/old.png"
# The whole won game of the golden scripts, without its quit: the game
# is left on the game-over screen for its picture.
grep -v '^click frmgameover.cmdquit$' "$(dirname "$0")/../scripts/full_game_easy.sim" > "$fix/won.sim"
printf 'click frmstart.cmdquit' > "$fix/torn.sim"
printf 'click frmstart.opt(0)\nclick frmstart.cmdplay\nset frmgame.shpball.Left 3000\ntick 3\nset lives 2\ntick 2\n' \
    > "$fix/sets.sim"
printf 'click frmstart.opt(0)\nclick frmstart.cmdplay\ntick 120\n' > "$fix/long.sim"
printf 'click frmstart.opt(0)\nclick frmstart.cmdplay\nset frmgame.lbltime.Caption "soon"\ntick 99\ntick\n' \
    > "$fix/fatal_ghost.sim"
printf 'click frmstart.opt(2)\nclick frmstart.cmdplay\ntick 40\n' > "$fix/hard.sim"
: > "$fix/empty.sim"
yes bogus | head -n 5000 > "$fix/bogus.sim"
# Minutes of play at speed 1, for the rows that end a game part way.
printf 'print lives\nclick frmstart.opt(0)\nclick frmstart.cmdplay\ntick 100000\n' > "$fix/minutes.sim"
printf 'click frmstart.opt(0)\nclick frmstart.cmdplay\ntick 10\nprint lives\n' > "$fix/short_print.sim"
# Impossible, Play!, up into the wall: the one life lost, 17 KB of
# recording.
printf 'click frmstart.opt(3)\nclick frmstart.cmdplay\nkeydown 38\ntick 200\n' > "$fix/lost.sim"

# In the rows: waits for the recording FILE to hold its first checkpoint
# (the game has begun) while process PID runs.
begun() {
    until grep -q '^# checkpoint ' "$1" 2> /dev/null || ! kill -0 "$2" 2> /dev/null; do sleep 0.05; done
}
. "$(dirname "$0")/../catching_sigterm.sh"
# A job started with & in a script ignores SIGINT; a game started from a
# terminal does not.
export signals="env --default-signal=INT,HUP,TERM"
export -f begun catching

failures=0
. "$(dirname "$0")/../folder_rows.sh"
check_file() { # PATH KIND ARG
    local file=$1 kind=$2 arg=${3//_/ } # the table writes a blank in TEXT as _
    local size; size=$(stat -c %s "$file")
    case $kind in
    same) cmp -s "$file" "$fix/$arg" || echo "$size bytes, not $arg" ;;
    text) [ "$(cat "$file")" = "$arg" ] && [ "$size" -eq $((${#arg} + 1)) ] ||
              echo "'$(head -c 200 "$file")', want '$arg'" ;;
    head) [ "$(head -n 1 "$file")" = "$arg" ] || echo "first line '$(head -n 1 "$file")'" ;;
    png) [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
             [ "$(tail -c 8 "$file" | head -c 4)" = IEND ] || echo "$size bytes, not a whole PNG" ;;
    verifies) "$sim" --verify "$file" > /dev/null 2>&1 || echo "does not verify" ;;
    link) [ "$(readlink "$file")" = "$arg" ] || echo "not a link to $arg" ;;
    played) "$sim" --verify "$file" > /dev/null 2>&1 || echo "does not verify"
            # Whole reads: a reader that stops early would break the
            # writer's pipe, and pipefail would count it.
            [[ "$(tail -n 1 "$file")" == "# checkpoint "* ]] &&
                [[ "$(tail -n 2 "$file" | sed -n 1p)" =~ ^tick\ [1-9][0-9]*$ ]] ||
                echo "does not end on played ticks and a checkpoint: $(tail -n 2 "$file" | cut -c1-60 | tr '\n' '|')" ;;
    esac
}
no_display='env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM'
no_display_err='rollumo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set'
recorded="head:#_recorded_by_rollumo_$version"

# --- The replayed script: read a line at a time, with rollumo-sim's reader
#     and its messages.
row "a read that fails" 2 'rollumo: cannot read /proc/self/mem: Input/output error' '' \
    '"$game" --replay /proc/self/mem --speed 0 --screenshot shot'
row "a 300 MB line from a pipe is passed over" 2 'rollumo: /dev/fd/63:1: line too long' \
    'out=text:lives_=_0 shot-frmstart.png=png' \
    '"$game" --replay <(printf "set frmstart.Label1.Caption \""; head -c 300000000 /dev/zero | tr "\0" x
                        printf "\"\nprint lives\n") --speed 0 --screenshot shot > out'
row "the script ends the program" 1 \
    'rollumo: --screenshot: the script ended the program at line 1, so no window is left to picture' '' \
    '"$game" --replay "$fix/quit.sim" --speed 0 --screenshot shot'
row "bad lines, then the script ends the program" 2 \
    "rollumo: $fix/bad_quit.sim:1: unknown command 'bogus'
rollumo: --screenshot: the script ended the program at line 2, so no window is left to picture" '' \
    '"$game" --replay "$fix/bad_quit.sim" --speed 0 --screenshot shot'
row "a line after the end of the program" 2 \
    "rollumo: $fix/past_end.sim:2: the program has ended
rollumo: --screenshot: the script ended the program at line 1, so no window is left to picture" '' \
    '"$game" --replay "$fix/past_end.sim" --speed 0 --screenshot shot'
row "the replay is the file recorded: it reads the old one" 0 '' \
    "k.sim=$recorded k-frmgame.png=png" \
    'cp "$fix/short.sim" k.sim && "$game" --record k.sim --replay k.sim --speed 0 --screenshot k &&
     "$sim" k.sim | grep -qx "event: show frmgame"'

# --- The recording: its file replaced only once the game starts, by one
#     game at a time; a stream that fails stops the recording, not the game.
row "no display: the file to record into is left as it was" 1 "$no_display_err" 'k.sim=same:short.sim' \
    'cp "$fix/short.sim" k.sim && '"$no_display"' "$game" --record k.sim --replay k.sim'
row "no display: no file is made" 1 "$no_display_err" '' \
    "$no_display"' "$game" --record new.sim'
row "no platform plugin: the file is left as it was" 1 \
    'rollumo: cannot open a display: Could not find the Qt platform plugin "nosuch" in ""' 'k.sim=same:short.sim' \
    'cp "$fix/short.sim" k.sim && "$game" -platform nosuch --record k.sim'
row "a second game recording into the same file is refused" 2 \
    'rollumo: same.sim is being recorded by another rollumo' \
    "same.sim=verifies first-frmgame.png=png" \
    '"$game" --record same.sim --replay "$fix/slow.sim" --screenshot first & first=$!
     until [ -s same.sim ] || ! kill -0 $first 2> /dev/null; do sleep 0.05; done
     rc=0; "$game" --record same.sim --replay "$fix/one.sim" --speed 0 --screenshot second || rc=$?
     wait $first && exit $rc'
row "a full disk stops the recording; the game goes on" 0 \
    'rollumo: recording to /dev/full stopped: No space left on device' 'shot-frmgame.png=png' \
    '"$game" --record /dev/full --replay "$fix/short.sim" --speed 0 --screenshot shot'
row "a pipe whose reader exits stops the recording; the game goes on" 0 \
    'rollumo: recording to rec.fifo stopped: Broken pipe' \
    "rec.fifo first=text:#_recorded_by_rollumo_$version shot-frmgame.png=png" \
    'mkfifo rec.fifo
     { IFS= read -r line < rec.fifo; printf "%s\n" "$line" > first; } & reader=$!
     "$game" --record rec.fifo --replay "$fix/slow.sim" --screenshot shot && wait $reader'
# A full disk in the middle of a step: the file is cut back to its last
# whole step, which verifies as a shorter game. A small tmpfs where one
# can be mounted, else the file-size limit.
if mkdir "$work/probe" && mount -t tmpfs -o size=44k tmpfs "$work/probe" 2> /dev/null; then
    umount "$work/probe"
    row "a full disk cuts the recording back to a whole step" 0 \
        'rollumo: recording to M/r.sim stopped: No space left on device' 'M r.sim=verifies shot-frmgameover.png=png' \
        'mkdir M && mount -t tmpfs -o size=44k tmpfs M || exit 99
         rc=0; "$game" --record M/r.sim --replay "$fix/won.sim" --speed 0 --screenshot shot || rc=$?
         cp M/r.sim r.sim; umount M; [ "$(tail -c 1 r.sim | od -An -tx1 | tr -d " ")" = 0a ] && exit $rc'
else
    row "past the file-size limit, the recording is cut back to a whole step" 0 \
        'rollumo: recording to r.sim stopped: File too large' 'r.sim=verifies shot-frmgameover.png=png' \
        'trap "" XFSZ; ulimit -f 44
         "$game" --record r.sim --replay "$fix/won.sim" --speed 0 --screenshot shot &&
         [ "$(tail -c 1 r.sim | od -An -tx1 | tr -d " ")" = 0a ]'
fi
row "a recording of a replay holds its set lines, and verifies" 0 '' 'r.sim=verifies shot-frmgame.png=png' \
    '"$game" --record r.sim --replay "$fix/sets.sim" --speed 0 --screenshot shot &&
     [ "$(grep "^set " r.sim | tr "\n" /)" = "set frmgame.shpball.Left 3000/set lives 2/" ]'
row "a link is kept, and its file replaced" 0 '' "link.sim=link:real.sim real.sim=$recorded shot-frmgame.png=png" \
    'cp "$fix/one.sim" real.sim && ln -s real.sim link.sim &&
     "$game" --record link.sim --replay "$fix/short.sim" --speed 0 --screenshot shot'

row "a replayed script whose last line has no end" 2 \
    "rollumo: $fix/torn.sim:1: the line has no end" 'shot-frmstart.png=png' \
    '"$game" --replay "$fix/torn.sim" --speed 0 --screenshot shot'

# --- The ghost: its file named in each line, twenty of them at most, and
#     once what it cannot show.
row "a ghost of 5000 bad lines" 2 "$(for i in $(seq 20); do echo "rollumo: $fix/bogus.sim:$i: unknown command 'bogus'"; done)
rollumo: $fix/bogus.sim: 4980 more errors
rollumo: $fix/bogus.sim: no game in it, so the ghost shows nothing" 'shot-frmgame.png=png' \
    '"$game" --replay "$fix/slow.sim" --ghost "$fix/bogus.sim" --speed 0 --screenshot shot'
row "an empty ghost" 0 "rollumo: $fix/empty.sim: no game in it, so the ghost shows nothing" 'shot-frmgame.png=png' \
    '"$game" --replay "$fix/short.sim" --ghost "$fix/empty.sim" --speed 0 --screenshot shot'
row "a ghost at another difficulty" 0 \
    "rollumo: $fix/hard.sim: the ghost plays a game at Hard, beside this one at Easy" 'shot-frmgame.png=png' \
    '"$game" --replay "$fix/short.sim" --ghost "$fix/hard.sim" --speed 0 --screenshot shot'
row "a ghost whose game stops with a fatal error" 0 \
    "rollumo: $fix/fatal_ghost.sim:5: the ghost's game stopped with a fatal error; the ghost shows no more of it" \
    'shot-frmgame.png=png' '"$game" --replay "$fix/long.sim" --ghost "$fix/fatal_ghost.sim" --speed 0 --screenshot shot'
# Endless noise beside a game: a bounded number of lines, and the game
# plays on to its picture.
row "/dev/urandom as the ghost" 0 '' 'shot-frmgame.png=png' \
    '"$game" --replay "$fix/long.sim" --ghost /dev/urandom --speed 0 --screenshot shot 2> err; rc=$?
     lines=$(wc -l < err); bytes=$(wc -c < err); rm err
     [ "$rc" -eq 2 ] && [ "$lines" -le 22 ] && [ "$bytes" -lt 20000 ]'

# --- The pictures: each written whole or not at all.
row "pictures that do not fit under the file-size limit" 1 \
    'rollumo: cannot write shot-frmstart.png: File too large' '' \
    'trap "" XFSZ; ulimit -f 4; exec "$game" --replay "$fix/one.sim" --speed 0 --screenshot shot'
row "a picture that cannot be written leaves the old one whole" 1 \
    'rollumo: cannot write shot-frmstart.png: File too large' 'shot-frmstart.png=same:old.png' \
    'cp "$fix/old.png" shot-frmstart.png; trap "" XFSZ; ulimit -f 4
     exec "$game" --replay "$fix/one.sim" --speed 0 --screenshot shot'
row "pictures into a missing folder" 1 \
    'rollumo: cannot write nowhere/shot-frmstart.png: No such file or directory' '' \
    '"$game" --replay "$fix/one.sim" --speed 0 --screenshot nowhere/shot'
row "a picture replaces the old one" 0 '' 'shot-frmstart.png=png' \
    'cp "$fix/old.png" shot-frmstart.png && "$game" --replay "$fix/one.sim" --speed 0 --screenshot shot'

# --- What messages echo of paths and options: escaped as print writes texts.
row "a path with terminal controls" 2 \
    'rollumo: cannot read \u001b]0;x\u0007.sim: No such file or directory' '' \
    '"$game" --replay "$(printf "\033]0;x\007.sim")"'
row "a path with a C1 control and a byte that is not UTF-8" 2 \
    'rollumo: cannot create caf\u009b\xff/x.sim: No such file or directory' '' \
    '"$game" --record "$(printf "caf\302\233\377/x.sim")"'
row "a path that is not UTF-8 is used as its bytes" 0 '' "$(printf 'caf\351')-frmstart.png=png" \
    '"$game" --replay "$fix/one.sim" --speed 0 --screenshot "$(printf "caf\351")"'
row "an option value with controls" 2 \
    'rollumo: --speed 1\u001b[2J: the speed must be 0, or a number from 0.000001 to 1000000' '' \
    '"$game" --replay "$fix/one.sim" --speed "$(printf "1\033[2J")"'
row "an unknown option with controls" 2 \
    "rollumo: unknown option '--x\\u009b\\xff\\u007f' (try 'rollumo --help')" '' \
    '"$game" "$(printf -- "--x\302\233\377\177")"'

row "a display name with controls" 1 \
    'rollumo: cannot open a display: could not connect to display \u001b[2J:9' '' \
    "$no_display"' "$game" -display "$(printf "\033[2J:9")"'
# A recording's header takes the options back as a shell would; a line
# break or another control in one must not break the header's line.
row "an option with a control, in a recording's header" 0 '' \
    "rec.sim=verifies $(printf 's\001')-frmgame.png=png" \
    '"$game" --record rec.sim --replay "$fix/short.sim" --speed 0 --screenshot "$(printf "s\001")" &&
     [ "$(sed -n 3p rec.sim)" = "# options: --record rec.sim --replay $fix/short.sim --speed 0 --screenshot \$'"'"'s\\x01'"'"'" ]'

# --- Limits and signals: a file at its size limit stops the recording,
#     not the game; SIGTERM, SIGINT and SIGHUP end it as its own end does,
#     the recording finished and the output flushed, with 128 + the signal.
row "a recording past the file-size limit stops; the game goes on" 0 \
    'rollumo: recording to r.sim stopped: File too large' "r.sim=$recorded shot-frmgameover.png=png" \
    'ulimit -f 16; "$game" --record r.sim --replay "$fix/lost.sim" --speed 0 --screenshot shot'
for signal in TERM:143 INT:130 HUP:129; do
    row "SIG${signal%:*} to a recorded replay" "${signal#*:}" '' "rec.sim=played out=text:lives_=_0" \
        "$signals"' "$game" --record rec.sim --replay "$fix/minutes.sim" > out & pid=$!
         begun rec.sim $pid; sleep 0.5; kill -'"${signal%:*}"' $pid; wait $pid'
done
row "SIGTERM to a game at its start screen: the recording ends on a checkpoint" 143 '' \
    "rec.sim=verifies" \
    "$signals"' "$game" --record rec.sim & pid=$!
     until [ -s rec.sim ]; do sleep 0.05; done; sleep 0.5; kill -TERM $pid; wait $pid; rc=$?
     [[ "$(tail -n 1 rec.sim)" == "# checkpoint "* ]] && exit $rc'
# The recording's reader has stopped reading: the game waits in a write
# and cannot end; a second signal ends it at once, with its own status.
row "a second signal while the game cannot end ends it at once" 130 '' 'rec.fifo' \
    'mkfifo rec.fifo; exec 3<> rec.fifo; head -c 65536 /dev/zero >&3
     '"$signals"' "$game" --record rec.fifo 3<&- & pid=$!
     catching $pid; kill -TERM $pid; sleep 0.3; kill -INT $pid; wait $pid'

# --- Standard streams: written as they are; only a regular file named
#     on the command line is replaced whole.
row "a recording to /dev/stdout appends to the log the shell appends to" 0 '' "games.log=head:old shot-frmgame.png=png" \
    'echo old > games.log
     "$game" --record /dev/stdout --replay "$fix/short_print.sim" --speed 0 --screenshot shot >> games.log &&
     grep -qx "lives = 5" games.log && sed 1d games.log | grep -v "^lives = " | "$sim" --verify - > /dev/null'
row "a recording to - is standard output" 0 '' "out=$recorded shot-frmgame.png=png" \
    '"$game" --record - --replay "$fix/short.sim" --speed 0 --screenshot shot > out && "$sim" --verify out > /dev/null'
row "a recording to /dev/stderr" 0 '' "shot-frmgame.png=png" \
    '"$game" --record /dev/stderr --replay "$fix/short.sim" --speed 0 --screenshot shot 2>&1 > /dev/null |
     "$sim" --verify - > /dev/null'
row "a recording to a descriptor that is not open" 2 'rollumo: cannot create /dev/fd/7: Bad file descriptor' '' \
    '"$game" --record /dev/fd/7 --replay "$fix/short.sim" --speed 0 --screenshot shot'
row "a recording to a descriptor open only to read" 2 'rollumo: cannot create /dev/fd/7: Bad file descriptor' \
    'in=same:one.sim' \
    'cp "$fix/one.sim" in; "$game" --record /dev/fd/7 --replay "$fix/short.sim" --speed 0 --screenshot shot 7< in'

# --- Two outputs of one run in one file.
row "a recording named as one of the pictures" 2 \
    'rollumo: --record and --screenshot name the same file: shot-frmgame.png' '' \
    '"$game" --record shot-frmgame.png --replay "$fix/short.sim" --speed 0 --screenshot shot'
row "a recording named as a picture, by another path" 2 \
    'rollumo: --record and --screenshot name the same file: pics/../shot-frmstart.png' 'pics' \
    'mkdir pics && "$game" --record ./shot-frmstart.png --replay "$fix/short.sim" --speed 0 --screenshot pics/../shot'
row "a recording through a link to a picture that is there" 2 \
    'rollumo: --record and --screenshot name the same file: shot-frmgame.png' \
    'shot-frmgame.png=same:old.png rec.sim=link:shot-frmgame.png' \
    'cp "$fix/old.png" shot-frmgame.png && ln -s shot-frmgame.png rec.sim &&
     "$game" --record rec.sim --replay "$fix/short.sim" --speed 0 --screenshot shot'

# --- Qt's own messages and settings: escaped, and held to the game's
#     ranges.
row "a style name with terminal controls" 0 \
    "QApplication: invalid style override 'x\\u001b]0;title\\u0007' passed, ignoring it.\\n\\tAvailable styles: Windows, Fusion" \
    'shot-frmstart.png=png' \
    '"$game" -style "$(printf "x\033]0;title\007")" --replay "$fix/one.sim" --speed 0 --screenshot shot > /dev/null'
row "QT_STYLE_OVERRIDE with terminal controls" 0 \
    "QApplication: invalid style override 'x\\u009b2J' passed, ignoring it.\\n\\tAvailable styles: Windows, Fusion" \
    'shot-frmstart.png=png' \
    'QT_STYLE_OVERRIDE="$(printf "x\302\2332J")" "$game" --replay "$fix/one.sim" --speed 0 --screenshot shot > /dev/null'
for factor in 40 0 100 0.49 4.01 two; do
    row "QT_SCALE_FACTOR=$factor" 2 "rollumo: QT_SCALE_FACTOR=$factor: the factor must be from 0.5 to 4" '' \
        'QT_SCALE_FACTOR='"$factor"' "$game" --replay "$fix/one.sim" --speed 0 --screenshot shot'
done
row "QT_SCALE_FACTOR with terminal controls" 2 \
    'rollumo: QT_SCALE_FACTOR=9\u001b[2J: the factor must be from 0.5 to 4' '' \
    'QT_SCALE_FACTOR="$(printf "9\033[2J")" "$game" --replay "$fix/one.sim" --speed 0 --screenshot shot'
row "QT_SCALE_FACTOR in the range" 0 '' 'shot-frmstart.png=png' \
    'QT_SCALE_FACTOR=0.5 "$game" --replay "$fix/one.sim" --speed 0 --screenshot shot > /dev/null'
row "--scale wins over QT_SCALE_FACTOR" 0 '' 'shot-frmstart.png=png' \
    'QT_SCALE_FACTOR=40 "$game" --scale 1 --replay "$fix/one.sim" --speed 0 --screenshot shot > /dev/null &&
     # 555 by 383 pixels, as at the factor 1.
     [ "$(od -An -tu1 -j16 -N8 shot-frmstart.png | tr -s " ")" = " 0 0 2 43 0 0 1 127" ]'

# --- Scripts whose writer holds back the next line: the windows never
#     wait for it. Each writer holds its pipe open for a minute.
row "a ghost FIFO with one line: the game ends at once" 0 '' 'ghost.fifo' \
    'mkfifo ghost.fifo; { printf "click frmstart.opt(0)\n"; exec sleep 60; } > ghost.fifo & writer=$!
     timeout 20 "$game" --replay "$fix/quit.sim" --ghost ghost.fifo; rc=$?; kill $writer; exit $rc'
row "a replayed FIFO: lines run as they come" 0 '' 'replay.fifo out=text:lives_=_5 shot-frmgame.png=png' \
    'mkfifo replay.fifo
     { printf "click frmstart.opt(0)\nclick frmstart.cmdplay\n"; sleep 0.5; printf "tick 5\nprint lives\n"; } > replay.fifo &
     timeout 20 "$game" --replay replay.fifo --speed 0 --screenshot shot > out'

[ "$failures" -eq 0 ] && echo "all $n rows pass"
exit $((failures > 0))
