// A checkpoint: the program's whole state as `dump` prints it, kept in a
// recording as a comment line, so that rollumo-sim skips it when it plays
// the recording and checks it when it verifies one.
#pragma once

#include "program/program.h"

#include <optional>
#include <string>
#include <string_view>

namespace rollumo {

// The comment line that holds the program's state now.
std::string checkpointLine(Program& program);

// The state a checkpoint comment holds; nullopt for any other comment.
std::optional<std::string_view> checkpointJson(std::string_view comment);

// One value that two states do not share, as JSON text ("absent" where one
// state has no such name).
struct StateDifference {
    std::string name;
    std::string recorded;
    std::string replayed;
};

// The first name, in the order of `replayed`, whose value differs; then
// any name only `recorded` has. `readable` turns false when `recorded` is
// not a state as dump prints it.
std::optional<StateDifference> firstDifference(std::string_view recorded, std::string_view replayed, bool& readable);

} // namespace rollumo
