// The game state shared by every screen, alive for the whole run.
#pragma once

#include "shell/numeric.h"

namespace rollumo {

struct GameState {
    // In their order of declaration; all 0 when the program starts.
    i16 speed19 = 0; // vertical, positive moves down
    i16 speed13 = 0; // vertical, positive moves down
    i16 speed14 = 0; // horizontal, positive moves right
    i16 speed16 = 0; // vertical, positive moves up
    i16 speed17 = 0; // vertical, positive moves up
    i16 speed20 = 0; // vertical, positive moves up
    i16 speed15 = 0; // vertical, positive moves down
    i16 speed18 = 0; // vertical, positive moves down
    i16 squares = 0;
    i16 lives = 0;
    i16 score = 0; // always squares * 10
    i16 level = 0; // 1 or 2 during a game

    bool operator==(const GameState&) const = default;
};

} // namespace rollumo
