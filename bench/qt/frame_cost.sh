#!/usr/bin/env bash
# What one frame of the play screen costs the game's process, in both
# levels, played by rollumo_frame_probe in an X server of its own:
#   - allocations per frame: the calls to the allocator's entry points
#     (the probe replaces them) over TICKS ticks of steady play;
#   - instructions per frame: callgrind's count over the same ticks (the
#     process only: not the kernel, not the X server), divided by the
#     frames drawn (under callgrind late ticks come in batches of a frame).
# Usage: bench/qt/frame_cost.sh [BUILD_DIR] [TICKS]   (default: build, 640)
set -euo pipefail

build=${1:-build}
ticks=${2:-640}
probe=$build/bench/qt/rollumo_frame_probe
[ -x "$probe" ] || { echo "frame_cost.sh: $probe: not built" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "frame_cost.sh: valgrind: not installed" >&2; exit 1; }

. "$(dirname "$0")/x_sessions.sh"
start_x probe

for level in 1 2; do
    DISPLAY=:$display timeout 120 "$probe" --level "$level" --ticks "$ticks" 2> "$work/alloc$level.log" > /dev/null ||
        true
    grep -E '^level' "$work/alloc$level.log" || { echo "frame_cost.sh: the probe failed:" >&2; cat "$work/alloc$level.log" >&2; exit 1; }
    DISPLAY=:$display timeout 600 valgrind --tool=callgrind --instr-atstart=no \
        --callgrind-out-file="$work/callgrind$level.out" "$probe" --level "$level" --warmup 128 --ticks "$ticks" \
        > /dev/null 2> "$work/callgrind$level.log" || true
    frames=$(sed -n 's/^level [12]: [0-9]* ticks, \([0-9]*\) frames.*/\1/p' "$work/callgrind$level.log")
    total=$(sed -n 's/^totals: *//p' "$work/callgrind$level.out" | head -n 1)
    [ -n "$frames" ] && [ -n "$total" ] || { echo "frame_cost.sh: callgrind run failed" >&2; tail "$work/callgrind$level.log" >&2; exit 1; }
    awk -v l="$level" -v t="$total" -v f="$frames" \
        'BEGIN { printf "level %d under callgrind: %d frames, %.0f instructions per frame\n", l, f, t / f }'
done
