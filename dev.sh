#!/usr/bin/env bash
# Sets up, builds and runs Rollumo on Debian 12.
#   ./dev.sh play   build and start the game
#   ./dev.sh test   build and run every test (also under the sanitizers),
#                   then each fuzz target for 30 seconds
#   ./dev.sh fuzz [SECONDS]   run each fuzz target longer (default 600 s)
# JOBS=N sets the build and test jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")"

# Fonts: Liberation Sans stands in for "MS Sans Serif", Open DIN (then
# Routed Gothic Narrow) for the title face "Agency FB".
# The icon is rendered with rsvg-convert, the manual pages written by
# help2man; the install and package tests check them with the rest, and
# debhelper builds the Debian packages for the package test.
# clang and its runtime build the fuzz targets (libFuzzer); libxcb1-dev has
# the X event types the Qt host reads, libxcb-xkb-dev the XKB request that
# makes held keys arrive as presses only; weston and qt6-wayland run the
# game on Wayland, in a headless compositor of its own.
packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libgl-dev libxcb1-dev libxcb-xkb-dev
          xvfb xdotool x11-utils imagemagick fonts-liberation2 fonts-dejavu-core fonts-opendin fonts-routed-gothic
          librsvg2-bin help2man desktop-file-utils appstream groff-base dpkg-dev debhelper file lintian python3
          weston qt6-wayland
          clang libclang-rt-14-dev)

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

jobs=${JOBS:-$(nproc)}
build() { # DIR [CMAKE OPTIONS...]
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" > /dev/null
    cmake --build "$dir" -j "$jobs"
}

# Builds the fuzz targets with clang and runs each for SECONDS, from the
# golden scripts, the kept regressions and the corpus grown so far. A
# broken contract stops here with the input in build-fuzz/artifacts/.
fuzz() { # SECONDS
    CC=clang-14 CXX=clang++-14 build build-fuzz -DROLLUMO_FUZZ=ON -DROLLUMO_QT=OFF -DROLLUMO_BENCH=OFF \
        -DBUILD_TESTING=OFF
    local target
    for target in script value; do
        local corpus=build-fuzz/corpus/$target artifacts=build-fuzz/artifacts/$target log=build-fuzz/fuzz_$target.log
        mkdir -p "$corpus" "$artifacts"
        cp tests/scripts/*.sim "$corpus"/
        local seeds=()
        [ -d "tests/fuzz/regressions/$target" ] && seeds=("tests/fuzz/regressions/$target")
        echo "== fuzz_$target for $1 s"
        if ! "build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$1" -max_len=4096 -timeout=10 \
                -dict=tests/fuzz/script.dict -artifact_prefix="$artifacts/" -print_final_stats=1 \
                "$corpus" "${seeds[@]}" > "$log" 2>&1; then
            tail -n 40 "$log"
            echo "fuzz_$target: the contract broke; the input is in $artifacts/" >&2
            return 1
        fi
        grep -E '^#[0-9]+[[:space:]]+DONE|^Done |^stat::(average_exec_per_sec|peak_rss_mb)' "$log"
    done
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
    build build-sanitize -DROLLUMO_SANITIZE=ON -DROLLUMO_QT=ON -DROLLUMO_BENCH=OFF
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    fuzz 30
    ;;
fuzz)
    install_missing
    fuzz "${2:-600}"
    ;;
*)
    echo "usage: ./dev.sh play | ./dev.sh test | ./dev.sh fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
