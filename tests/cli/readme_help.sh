#!/usr/bin/env bash
# The README shows `rollumo --help`; it must be what the program prints.
set -euo pipefail
game=$1 readme=$2
shown=$(awk '/^`rollumo --help`:$/ {on = 1; next} on && /^## / {exit} on' "$readme" | sed -e 's/^    //' -e '/./,$!d')
printed=$(env -u DISPLAY "$game" --help)
if [ "$shown" != "$printed" ]; then
    echo "README's rollumo --help differs from the program's:"
    diff <(echo "$printed") <(echo "$shown") || true
    exit 1
fi
echo "README's rollumo --help is current"
