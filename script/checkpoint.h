// A checkpoint: the program's whole state as `dump` prints it, stored in a
// recording as a comment line, so that rollumo-sim skips it when it plays
// the recording and checks it when it verifies one. A recording has one
// after every event that turns the game's course; verifying checks that
// the replay turns at those lines and nowhere else.
#pragma once

#include "program/program.h"
#include "shell/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace rollumo {

// The comment line that holds the program's state now.
std::string checkpointLine(Program& program);

// The state a checkpoint comment holds; nullopt for any other comment.
std::optional<std::string_view> checkpointJson(std::string_view comment);

// What a checkpoint must follow a change of: a life lost (or gained), a
// square collected, a level changed, a game started or ended, the program
// ended.
struct Course {
    i16 lives, squares, level;
    bool playing, ended;
    bool operator==(const Course&) const = default;
};

Course courseOf(const Program& program);

// The change in words: "lives went from 5 to 4", "the game ended".
std::string courseChange(const Course& before, const Course& after);

// One value that two states do not share, as JSON text ("absent" where one
// state has no such name).
struct StateDifference {
    std::string name;
    std::string recorded;
    std::string replayed;
};

// The first name, in the order of `replayed`, whose value differs; then
// any name only `recorded` has; nullopt when the states are the same.
// Fails when `recorded` is not a state as dump prints it.
Result<std::optional<StateDifference>> firstDifference(std::string_view recorded, std::string_view replayed);

} // namespace rollumo
