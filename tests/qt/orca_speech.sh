#!/usr/bin/env bash
# orca_speech.sh PATH/TO/rollumo [OUT_DIR]: what the screen reader Orca
# says of a game, the focus left where the game puts it. Orca runs in an X
# server, a D-Bus session and an accessibility bus of our own, braille off
# and no speech server to speak with (Orca 48 and later log nothing with
# speech off): its debug log holds every line it says ("SPEECH OUTPUT").
# The game of accessibility/events.sim, played at its pace: what Orca says
# of the changing values, the lines spoken as notifications, is exactly
# accessibility/speech.expected. With OUT_DIR,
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
# Orca may not start a speech server of its own: the lines stay in the log.
export SPEECHD_CMD=/bin/false
/usr/bin/python3 "$data/orca_logged.py" -u "$work/prefs" -d braille --debug-file="$log" \
    > "$work/orca.out" 2>&1 &
orca=$!
pids+=($orca)
# Ready: Orca 43 says the registry is up, later ones that their loop starts.
ready='ORCA: (ATSPI registry initialized|Starting Atspi main event loop)'
for _ in $(seq 200); do grep -qE "$ready" "$log" 2> /dev/null && break; sleep 0.05; done
grep -qE "$ready" "$log" || fail "Orca did not start: $(tail -n 5 "$work/orca.out")"

# Orca turns the game's accessibility on as it would a player's.
"$game" --replay "$data/events.sim" --speed 1 > "$work/game.log" 2>&1 &
game_pid=$!
for _ in $(seq 300); do grep -qE "SPEECH OUTPUT: '(notification )?Your Rank" "$log" && break; sleep 0.1; done
sleep 1
kill "$orca" 2> /dev/null || true
spoken=$work/spoken.txt
sed -n "s/^.* - SPEECH OUTPUT: '\\(.*\\)' *{.*$/\\1/p" "$log" > "$work/said.txt"
# Orca 43 says "notification Lives: 5." in one breath, later ones the role
# and then the name, without the stop (and Orca 48 logs a space before the
# voice).
awk '$0 == "notification" { role = 1; next }
     role { print "notification " $0; role = 0; next }
     /^notification / { sub(/\.$/, ""); print }' "$work/said.txt" > "$spoken"
if [ -n "$out" ]; then cp "$log" "$work/said.txt" "$spoken" "$out/"; fi
diff "$data/speech.expected" "$spoken" > "$work/speech.diff" ||
    fail "what Orca said: $(cat "$work/speech.diff")
all it said: $(cat "$work/said.txt")
$(cat "$work/game.log")"
echo "Orca said the $(wc -l < "$spoken") changes as expected"
echo "PASS"
