// The best winning route of a game, searched on the game itself: from the
// play screen as Play! leaves it, the route that wins with the most squares,
// then the most lives left, then in the fewest ticks.
#pragma once

#include "program/program.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rollumo::solve {

// The ball's step held during one tick (twips: -50, 0 or 50 per axis).
struct Step {
    i16 dx = 0;
    i16 dy = 0;
    bool operator==(const Step&) const = default;
};

struct Limits {
    // Routes longer than this many ticks are not searched.
    long horizon = 6000;
    // Memory the layers of a pass may take while they are kept for tracing
    // the route back, and while the search holds at most three quarters of
    // its budget; past it, layers are rebuilt from checkpoints instead.
    std::size_t historyBytes = std::size_t{768} << 20;
    // What the search may hold in all: past it, it stops (overBudget).
    std::size_t memoryBytes = std::size_t{1} << 30;
};

struct Solution {
    bool won = false;
    // Without a win: what the search could not reach ("the exit of level 1"),
    // and why, when the layout alone shows it before any search ("level 1
    // has no exit"); without a why, the search itself is the proof.
    std::string unreached;
    std::string why;
    // With a win: the step of every tick from Play! to the win, the last
    // one the winning tick.
    std::vector<Step> route;
    i16 squares = 0, score = 0, lives = 0;
    // The search: states (ball positions of a game state at a tick) that
    // were expanded, and whether its answer holds only for routes within
    // the horizon (when no route takes every square and keeps every life).
    std::uint64_t statesExpanded = 0;
    bool horizonReached = false;
    long horizon = 0; // the limit it searched under
    // The search stopped at tick layer `stoppedAt` (of the search, or of
    // tracing its win back) rather than hold more than Limits::memoryBytes;
    // it says nothing of a route then.
    bool overBudget = false;
    long stoppedAt = 0;
    bool stoppedTracing = false;
    std::size_t peakBytes = 0; // the most it held
};

// Searches from `program` as it stands: the play screen loaded, before its
// first tick. The program is used to run the game's rules and is left in
// an unspecified state.
Solution solve(Program& program, const Limits& limits = {});

} // namespace rollumo::solve
