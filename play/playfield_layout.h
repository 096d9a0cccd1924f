// The play screen as data: the 56 walls of both levels, the ball, the
// teleport frame, the status labels and the tick timer.
#pragma once

#include "shell/controls.h"
#include "shell/screen.h"

#include <array>
#include <vector>

namespace rollumo {

inline constexpr std::size_t kWallCount = 56;

struct PlayfieldControls {
    std::array<Shape, kWallCount> wall;
    Shape shpball;
    Shape shpteleport;
    Label label5, lblsquares, Label1, lblscore, Label4, lbltime, Label3, lbllives;
    Label Label6, lbllevel, lbllevel2, lbllevel3;
    Timer gametimer;
};

struct PlayfieldLayout {
    using Controls = PlayfieldControls;
    static constexpr ScreenLook kLook{"frmgame", "Rollumo", 15240, 9855, colors::black};
    // The starting state of every game.
    static const PlayfieldControls& controls();
    // The controls in drawing order (bottom first), then the timer.
    static std::vector<ControlRef> directory(PlayfieldControls& c);
};

} // namespace rollumo
