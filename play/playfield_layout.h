// The play screen as data: the 56 walls of both levels, the ball, the
// teleport frame, the status labels and the tick timer.
#pragma once

#include "shell/controls.h"
#include "shell/screen.h"

#include <array>
#include <vector>

namespace rollumo {

inline constexpr std::size_t kWallCount = 56;
inline constexpr std::string_view kSansFace = "MS Sans Serif";

struct PlayfieldControls {
    std::array<Shape, kWallCount> wall;
    Shape shpball;
    Shape shpteleport;
    Label label5, lblsquares, Label1, lblscore, Label4, lbltime, Label3, lbllives;
    Label Label6, lbllevel, lbllevel2, lbllevel3;
    Timer gametimer;
};

const ScreenLook& playfieldLook();

// The starting state of every game.
const PlayfieldControls& playfieldLayout();

// The controls in drawing order (bottom first), then the timer.
std::vector<ControlRef> playfieldDirectory(PlayfieldControls& c);

} // namespace rollumo
