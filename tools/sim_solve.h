// rollumo-sim --solve DIFFICULTY: the best winning route at a difficulty,
// printed as a script, or one line saying why there is none.
#pragma once

#include "shell/result.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace rollumo {

// The budget of a search when --solve-memory does not set one, and the
// largest one it may set.
inline constexpr std::size_t kDefaultSolveMiB = 1024;
inline constexpr std::size_t kMaxSolveMiB = std::size_t{1} << 20;

struct SolveOption {
    std::size_t difficulty = 0;         // the row of the difficulty table
    std::string word;                   // the row's word: easy, medium, hard, impossible
    bool timed = true;                  // the search's time in the comments
    std::size_t mib = kDefaultSolveMiB; // what the search may hold
};

// The row that the word of --solve names, in any case, or the line for
// standard error when it names none.
Result<SolveOption> solveOption(std::string_view word);

// The value of --solve-memory, or the line for standard error.
Result<std::size_t> solveMiB(std::string_view text);

// Searches and prints; returns the exit code: 0 with a route on `out`; 1
// with one line on `err` when no route wins; 3 with one line when the
// search would pass its budget or fails in itself.
int runSolve(const SolveOption& option, std::ostream& out, std::ostream& err);

} // namespace rollumo
