#!/usr/bin/env bash
# Sets up, builds and runs Rollumo on Debian 12, from the presets in
# CMakePresets.json (build directories build, build-sanitize, build-clang,
# build-fuzz).
#   ./dev.sh play   build and start the game
#   ./dev.sh web    build the game for a browser tab into build-web/site/
#                   and serve it on http://localhost:8000 (PORT=N for another)
#   ./dev.sh web-package   make build-web/rollumo-web-VERSION.tar.gz, the
#                   site to put on any web server
#   ./dev.sh test   build and run every test, again under the sanitizers,
#                   again built with clang, the web build's tests in Node.js
#                   and headless Chromium, then run each fuzz target for
#                   30 seconds
#   ./dev.sh fuzz [SECONDS]   run each fuzz target longer (default 600 s)
#   ./dev.sh lint   run clang-tidy over the project's sources
#   ./dev.sh format format every C++ source with clang-format
#   ./dev.sh distros [RELEASE...]   build the Debian packages, with their
#                   tests, lintian and autopkgtest, in a clean chroot of
#                   bookworm, trixie and sid (tests/install/distros.sh; root,
#                   the network and about half an hour; results in
#                   build-distros/)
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
# makes held keys arrive as presses only; openbox frames the windows in the
# test of where they stand on the screen; weston and qt6-wayland run the
# game on Wayland, in a headless compositor of its own. The accessibility
# test reads the windows through AT-SPI in a D-Bus session of its own:
# dbus-daemon (dbus-run-session), at-spi2-core (the accessibility bus and
# registry), libglib2.0-bin (gdbus, to start the bus) and python3-pyatspi.
# clang-format and clang-tidy hold the sources to .clang-format and
# .clang-tidy. The web build compiles the core with emscripten and tests
# the page in chromium, driven by playwright-core from npm (web/package-lock.json).
packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libgl-dev libxcb1-dev libxcb-xkb-dev
          xvfb xdotool x11-utils openbox imagemagick fonts-liberation2 fonts-dejavu-core fonts-opendin fonts-routed-gothic
          librsvg2-bin help2man desktop-file-utils appstream groff-base dpkg-dev debhelper file lintian python3
          weston qt6-wayland dbus-daemon at-spi2-core libglib2.0-bin python3-pyatspi orca
          clang libclang-rt-14-dev clang-format-14 clang-tidy-14 valgrind
          emscripten nodejs chromium)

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

# npm comes with some builds of nodejs and is a package of its own in
# Debian's; the web tests' one package is installed as the lock file pins
# it, with no browser of its own (the system's chromium runs the tests).
web_setup() {
    if ! command -v npm > /dev/null; then
        local sudo=()
        [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm
    fi
    if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
        (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
}

# The web build takes its demo routes from the dev build's rollumo-sim.
build_web() {
    build dev
    web_setup
    export NODE_PATH=/usr/share/nodejs
    build web
}

jobs=${JOBS:-$(nproc)}
build() { # PRESET
    cmake --preset "$1" > /dev/null
    cmake --build --preset "$1" -j "$jobs"
}

# Builds the fuzz targets with clang and runs each for SECONDS, from the
# golden scripts, the kept regressions and the corpus grown so far. A
# broken contract stops here with the input in build-fuzz/artifacts/.
fuzz() { # SECONDS
    build fuzz
    local target
    for target in script value ghost window; do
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

# The C++ sources clang-tidy and clang-format look at: the project's own,
# not what the build trees generate.
root=$(pwd)
own_sources="^$root/([^b]|b[^u]|bu[^i]|bui[^l]|buil[^d])"

# clang-tidy over every translation unit of the clang build, which has the
# compile database and the generated headers; any finding fails. A header's
# finding shows once, not once per file that includes it.
lint() {
    build clang
    echo "== clang-tidy"
    local log=build-clang/clang-tidy.log
    if ! run-clang-tidy-14 -p "$root/build-clang" -j "$jobs" -quiet -header-filter="$own_sources" "$own_sources" 2>&1 |
            sed 's/\x1b\[[0-9;]*m//g' > "$log" || grep -qE '^/.*(warning|error):' "$log"; then
        grep -E '^/.*(warning|error):' "$log" | sort -u | sed "s|^$root/||" >&2 || tail -n 20 "$log" >&2
        echo "lint: clang-tidy found the above (in context in $log)" >&2
        return 1
    fi
    echo "lint: no finding"
}

case "${1:-}" in
play)
    install_missing
    build dev
    exec build/app/rollumo
    ;;
web)
    install_missing
    build_web
    echo "== the site is build-web/site/"
    exec node web/serve.mjs build-web/site "${PORT:-8000}"
    ;;
web-package)
    install_missing
    build_web
    cmake --build --preset web --target web_package
    ls build-web/rollumo-web-*.tar.gz
    ;;
test)
    install_missing
    build dev
    ctest --preset dev -j "$jobs"
    echo "== the web build: the core in WebAssembly, the page in Chromium"
    build_web
    ctest --preset web -j "$jobs"
    echo "== again under AddressSanitizer and UndefinedBehaviorSanitizer"
    build asan
    ctest --preset asan -j "$jobs"
    echo "== everything again with clang"
    build clang
    ctest --preset clang -j "$jobs"
    fuzz 30
    ;;
fuzz)
    install_missing
    fuzz "${2:-600}"
    ;;
lint)
    install_missing
    lint
    ;;
distros)
    shift
    packages=(debootstrap)
    install_missing
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    exec "${sudo[@]}" env JOBS="$jobs" tests/install/distros.sh . build-distros "$@"
    ;;
format)
    install_missing
    git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' | xargs -0 -r clang-format-14 -i
    ;;
*)
    echo "usage: ./dev.sh play | ./dev.sh web | ./dev.sh web-package | ./dev.sh test | ./dev.sh fuzz [SECONDS] | ./dev.sh lint | ./dev.sh format | ./dev.sh distros [RELEASE...]" >&2
    exit 2
    ;;
esac
