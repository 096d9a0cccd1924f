// rollumo-sim --solve DIFFICULTY: the best winning route at a difficulty,
// printed as a script, or one line saying why there is none.
#pragma once

#include "shell/result.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace rollumo {

struct SolveOption {
    std::size_t difficulty = 0; // the row of the difficulty table
    std::string word;           // as given: easy, medium, hard, impossible
    bool timed = true;          // the search's time in the comments
};

// When args[i] is --solve (or --solve=WORD), reads it and its word,
// moving i past them; nullopt for any other argument. A bad word fails
// with the line for standard error.
std::optional<Result<SolveOption>> readSolveOption(std::span<const char* const> args, std::size_t& i);

// Searches and prints; returns the exit code: 0 with a route on `out`, 1
// with one line on `err` when no route wins.
int runSolve(const SolveOption& option, std::ostream& out, std::ostream& err);

} // namespace rollumo
