// The play screen as data: the 56 walls of both levels, the ball, the
// teleport frame, the status labels and the tick timer.
#pragma once

#include "shell/controls.h"
#include "shell/screen.h"

#include <array>
#include <vector>

namespace rollumo {

inline constexpr std::size_t kWallCount = 56;

// The walls the rules name by index; every other wall acts by its colour alone.
namespace walls {
inline constexpr std::size_t topBar = 0;                    // upper bound of obstacles 19 and 13
inline constexpr std::size_t door = 4;                      // moves aside once the score is 20
inline constexpr std::size_t leftBound = 7;                 // left bound of obstacle 14
inline constexpr std::size_t shelf = 8;                     // upper bound of the five ball obstacles
inline constexpr std::size_t rightBound = 9;                // right bound of obstacle 14
inline constexpr std::size_t roundedObstacle = 19;          // stays in level 2, where it turns red
inline constexpr std::size_t level1Last = 28;               // walls 0 to 28 make up level 1
inline constexpr std::size_t level2First = 29;              // walls 29 on are shown from level 2
inline constexpr std::size_t bottomLine = 30;               // lower bound of every vertical obstacle
inline constexpr std::size_t exit = 32;                     // the exit of level 1
inline constexpr std::size_t firstBall = 48, lastBall = 55; // the falling balls
inline constexpr std::size_t last = kWallCount - 1;
} // namespace walls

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
