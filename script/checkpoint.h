// A checkpoint: the program's whole state as `dump` prints it, with the
// random source's state and, after the event that ended a game, the play
// screen as that event left it; stored in a recording as a comment line,
// so that rollumo-sim skips it when it plays the recording and checks it
// when it verifies one. A recording has one after every event that turns
// the game's course and after every run of a timer other than the play
// screen's; verifying checks that the replay turns at those lines and
// nowhere else.
#pragma once

#include "program/program.h"
#include "shell/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace rollumo {

// The state a checkpoint holds, kept beside the program by whoever writes
// or checks checkpoints: it must see each event begin and each screen
// unload, so that it holds the play screen of a game that just ended.
class CheckpointState {
public:
    // Before each event's handler, after any checkpoint of the state
    // before it was taken.
    void eventBegins() { playAtEnd_.clear(); }
    void unloading(Program& program, const Screen& screen);

    // The comment line of the state now.
    std::string line(Program& program) const;
    // Its JSON object.
    std::string json(Program& program) const;

private:
    std::string playAtEnd_; // members "end.frmgame.NAME", each with its comma
};

// Whether a checkpoint's JSON is of the form above; one that holds only
// what dump prints comes from an older recorder, and is compared with
// dump alone.
bool holdsWholeState(std::string_view json);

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
