#!/usr/bin/env bash
# Makes the README's pictures of the four screens, docs/pictures/SCREEN.png,
# by replaying committed scripts in the game's windows, drawn offscreen:
# docs/scripts/SCREEN.sim, the play and game-over screens after the whole
# Easy game of tests/scripts/full_game_easy.sim (up to the magenta square,
# and up to the game-over window).
# Usage: docs/make_pictures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build}/app/rollumo
[ -x "$game" ] || { echo "make_pictures.sh: not built: $game (run ./dev.sh test or ./dev.sh play)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

easy=tests/scripts/full_game_easy.sim
# The script for one screen's picture.
script_for() {
    case $1 in
    frmstart | frmhelp) cat "docs/scripts/$1.sim" ;;
    frmgame) sed '/^# Wait at the back of the pocket/,$d' "$easy"; cat docs/scripts/frmgame.sim ;;
    frmgameover) sed '$d' "$easy"; cat docs/scripts/frmgameover.sim ;;
    esac
}

for screen in frmstart frmhelp frmgame frmgameover; do
    script_for "$screen" > "$work/$screen.sim"
    "$game" --replay "$work/$screen.sim" --speed 0 --screenshot "$work/$screen" > /dev/null
    [ -s "$work/$screen-$screen.png" ] || { echo "make_pictures.sh: $screen is not shown at the end of its script" >&2; exit 1; }
    cp "$work/$screen-$screen.png" "docs/pictures/$screen.png"
    echo "docs/pictures/$screen.png"
done
