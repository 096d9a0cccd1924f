// A solved route as a script for rollumo-sim: chosen difficulty, Play!,
// then the key events and ticks of the route, like a recording, ending on
// a checkpoint of the won game so that --verify checks it.
#pragma once

#include "shell/result.h"
#include "solve/solver.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rollumo::solve {

// What the script's opening comments tell of the search.
struct SearchFacts {
    std::string_view difficulty;   // the word: easy, medium, hard, impossible
    std::optional<double> seconds; // none: left out, so that the script is the same each run
};

// Plays `solution`'s route from program start at difficulty row `option`
// on a program of its own, and gives its script; fails, saying why, when
// the route does not end in the win the solution claims.
Result<std::string> routeScript(std::size_t option, const Solution& solution, const SearchFacts& facts);

// The line for standard error when no route wins at `difficulty`.
std::string noRouteLine(std::string_view difficulty, const Solution& solution);

// Starts `program` and plays to the play screen's first tick at difficulty
// row `option`: where a search begins.
void playToStart(Program& program, std::size_t option);

} // namespace rollumo::solve
