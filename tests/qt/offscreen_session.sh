# For the tests that run the real program on Qt's offscreen platform.
# Source it; it sets $work (a temporary folder, removed at exit), a
# runtime folder for Qt, and fail, which counts in $failures; end with
# offscreen_verdict.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

offscreen_verdict() {
    [ "$failures" -eq 0 ] && echo "PASS"
    exit $((failures > 0))
}
