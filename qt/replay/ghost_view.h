// --ghost FILE: another game's ball, played from FILE tick for tick beside
// the live game, drawn in the play window in white at 40 % of its
// strength, just above the live ball (under whatever covers the ball). Whatever drives the live game (the player, a
// replay) drives the ghost too: it follows the live program's own events.
#pragma once

#include "script/ghost.h"

#include <istream>
#include <memory>
#include <string>

namespace rollumo {

class Program;
class QtHost;

class GhostView {
public:
    // The ghost's strength: 40 % of 255.
    static constexpr int kAlpha = 102;
    // Its colour. At 40 % over the field's black, in both levels, a grey
    // of 3.7:1 to it; no hue, where the ball is red, then blue (which at
    // 40 % was navy on black).
    static constexpr Color kColor = colors::white;

    GhostView(QtHost& host, Program& live, std::unique_ptr<std::istream> script, std::string name);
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
