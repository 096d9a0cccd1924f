// --ghost FILE: another game's ball, played from FILE tick for tick beside
// the live game, drawn in the play window in the live ball's colours at
// 40 % of their strength, just above the live ball (under whatever covers
// the ball). Whatever drives the live game (the player, a replay) drives
// the ghost too: it follows the live program's own events.
#pragma once

#include "script/ghost.h"

#include <istream>
#include <memory>

namespace rollumo {

class Program;
class QtHost;

class GhostView {
public:
    // The ghost's strength: 40 % of 255.
    static constexpr int kAlpha = 102;

    GhostView(QtHost& host, Program& live, std::unique_ptr<std::istream> script);
    ~GhostView();
    GhostView(const GhostView&) = delete;
    GhostView& operator=(const GhostView&) = delete;

    // The process's exit code from the game's: 2 when a line of FILE was
    // bad, as for a replayed script.
    int exitCode(int gameExitCode) const;

private:
    QtHost& host_;
    Ghost ghost_;
};

} // namespace rollumo
