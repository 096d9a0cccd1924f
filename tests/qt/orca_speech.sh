#!/usr/bin/env bash
# orca_speech.sh PATH/TO/rollumo [OUT_DIR]: what the screen reader Orca
# says of a game, the focus left where the game puts it. Orca runs in an X
# server, a D-Bus session and an accessibility bus of our own, its speech
# and braille off: its debug log still holds every line it would have said
# ("SPEECH OUTPUT"). The game of accessibility/events.sim, played at its
# pace: what Orca says of the changing values, the lines spoken as
# notifications, is exactly accessibility/speech.expected. With OUT_DIR,
# the whole debug log and the spoken lines are left there.
set -euo pipefail
game=${1:?usage: orca_speech.sh PATH/TO/rollumo [OUT_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
data=$here/accessibility
out=${2:-}

. "$here/accessibility_session.sh"
. "$here/x_session.sh"
[ -x /usr/bin/orca ] || fail "orca is not installed (orca)"
[ -n "$out" ] && mkdir -p "$out"

# Orca's settings and caches in our own folders, not the user's.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
start_accessibility_bus HOME DISPLAY

log=$work/orca.debug
/usr/bin/python3 "$data/orca_logged.py" -u "$work/prefs" -d speech -d braille --debug-file="$log" \
    > "$work/orca.out" 2>&1 &
orca=$!
pids+=($orca)
for _ in $(seq 200); do grep -q 'ORCA: ATSPI registry initialized' "$log" 2> /dev/null && break; sleep 0.05; done
grep -q 'ORCA: ATSPI registry initialized' "$log" || fail "Orca did not start: $(tail -n 5 "$work/orca.out")"

# Orca turns the game's accessibility on as it would a player's.
"$game" --replay "$data/events.sim" --speed 1 > "$work/game.log" 2>&1 &
game_pid=$!
for _ in $(seq 300); do grep -q "SPEECH OUTPUT: 'notification Your Rank" "$log" && break; sleep 0.1; done
sleep 1
kill "$orca" 2> /dev/null || true
spoken=$work/spoken.txt
sed -n "s/^.* - SPEECH OUTPUT: '\\(.*\\)'{.*$/\\1/p" "$log" > "$work/said.txt"
grep '^notification ' "$work/said.txt" > "$spoken" || true
if [ -n "$out" ]; then cp "$log" "$work/said.txt" "$spoken" "$out/"; fi
diff "$data/speech.expected" "$spoken" > "$work/speech.diff" ||
    fail "what Orca said: $(cat "$work/speech.diff")
all it said: $(cat "$work/said.txt")
$(cat "$work/game.log")"
echo "Orca said the $(wc -l < "$spoken") changes as expected"
echo "PASS"
