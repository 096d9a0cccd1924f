// The demo's routes: at each difficulty, the winning route the solver
// printed when the game was built, kept in the game as a resource.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rollumo {

// The difficulties as the command line names them, in the table's order:
// easy, medium, hard, impossible.
std::vector<std::string> demoDifficulties();

// The route at `difficulty`, byte for byte as the solver printed it;
// nullopt when the game was built without one there (no route won).
std::optional<std::string> demoRoute(std::string_view difficulty);

// The line for standard error when there is no route at `difficulty`,
// naming those of `withRoute`, the difficulties that have one.
std::string noDemoRouteLine(std::string_view difficulty, const std::vector<std::string>& withRoute);

// The same, naming the difficulties this game has a route for.
std::string noDemoRouteLine(std::string_view difficulty);

// "a", "a or b", "a, b or c": how the game's messages list words.
std::string wordsOr(const std::vector<std::string>& words);

} // namespace rollumo
