#!/usr/bin/env bash
# Sets up, builds and runs Rollumo on Debian 12.
#   ./dev.sh play   build and start the game
#   ./dev.sh test   build and run every test (also under the sanitizers)
set -euo pipefail
cd "$(dirname "$0")"

# Fonts: Liberation Sans stands in for "MS Sans Serif", Open DIN (then
# Routed Gothic Narrow) for the title face "Agency FB".
# The icon is rendered with rsvg-convert, the manual pages written by
# help2man; the install and package tests check them with the rest.
packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libgl-dev
          xvfb xdotool x11-utils imagemagick fonts-liberation2 fonts-dejavu-core fonts-opendin fonts-routed-gothic
          librsvg2-bin help2man desktop-file-utils appstream groff-base dpkg-dev file lintian)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

jobs=$(nproc)
build() { # DIR [CMAKE OPTIONS...]
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" > /dev/null
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
play)
    install_missing
    build build -DROLLUMO_QT=ON
    exec build/app/rollumo
    ;;
test)
    install_missing
    build build -DROLLUMO_QT=ON -DROLLUMO_BENCH=ON -DROLLUMO_SANITIZE=OFF
    ctest --test-dir build --output-on-failure -j "$jobs"
    echo "== again under AddressSanitizer and UndefinedBehaviorSanitizer"
    build build-sanitize -DROLLUMO_SANITIZE=ON -DROLLUMO_QT=OFF -DROLLUMO_BENCH=OFF
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    ;;
*)
    echo "usage: ./dev.sh play | ./dev.sh test" >&2
    exit 2
    ;;
esac
