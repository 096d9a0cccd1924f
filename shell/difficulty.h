// The difficulty table: one row per option button of the start screen.
#pragma once

#include "shell/game_state.h"

#include <array>
#include <string_view>

namespace rollumo {

struct Difficulty {
    std::string_view caption;
    std::string_view word; // as the command lines name it

    i16 lives;
    i16 fast; // speed19 and speed13
    i16 slow; // the other six obstacles
};

inline constexpr std::array<Difficulty, 4> kDifficulties{{
    {"Easy", "easy", 5, 60, 20},
    {"Medium", "medium", 4, 80, 30},
    {"Hard", "hard", 3, 100, 40},
    {"Impossible", "impossible", 1, 120, 60},
}};

// Writes the lives and the eight speeds of row `option` (0 to 3).
inline void applyDifficulty(GameState& s, std::size_t option)
{
    const Difficulty& row = kDifficulties.at(option);
    s.lives = row.lives;
    s.speed19 = row.fast;
    s.speed13 = row.fast;
    s.speed14 = row.slow;
    s.speed16 = row.slow;
    s.speed17 = row.slow;
    s.speed20 = row.slow;
    s.speed15 = row.slow;
    s.speed18 = row.slow;
}

} // namespace rollumo
