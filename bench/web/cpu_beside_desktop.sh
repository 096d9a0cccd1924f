#!/usr/bin/env bash
# CPU of the Easy demo in a browser tab beside the same demo on the
# desktop, side by side at the same time: headless Chromium (all its
# processes) playing build-web/site's ?demo=easy, and rollumo --demo in an
# X server of its own (the game and its X server), each as % of one core
# over the same SECONDS (the route takes 24.5 s; 18 at most).
# Usage: bench/web/cpu_beside_desktop.sh [BUILD_DIR] [WEB_BUILD_DIR] [SECONDS]
#        (default: build, build-web, 18)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
web=${2:-build-web}
seconds=${3:-18}
game=$build/app/rollumo
[ -x "$game" ] || { echo "cpu_beside_desktop.sh: $game: not built" >&2; exit 1; }
[ -f "$web/site/rollumo-core.wasm" ] || { echo "cpu_beside_desktop.sh: $web/site: not built" >&2; exit 1; }
[ "$seconds" -le 18 ] || { echo "cpu_beside_desktop.sh: the Easy demo plays for 24.5 s; measure 18 s at most" >&2; exit 2; }

. "$here/../qt/x_sessions.sh"

start_x desktop
xpid=${pids[-1]}
DISPLAY=:$display "$game" --demo > "$work/desktop.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
node "$here/bench.mjs" "$web/site" --cpu "$seconds" > "$work/web.txt" &
web_pid=$!
pids+=($web_pid)
wait_window "$display" Rollumo > /dev/null
sleep 1   # as the page waits past its start
g0=$(cpu_ns "$game_pid") x0=$(cpu_ns "$xpid") t0=$(date +%s%N)
sleep "$seconds"
g1=$(cpu_ns "$game_pid") x1=$(cpu_ns "$xpid") t1=$(date +%s%N)
wait "$web_pid"
awk -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v t="$((t1 - t0))" 'BEGIN {
    printf "rollumo --demo (Easy), desktop in Xvfb: %.1f%% game + %.1f%% X server = %.1f%% of one core over %.1f s\n",
        100 * g / t, 100 * x / t, 100 * (g + x) / t, t / 1e9
}'
cat "$work/web.txt"
