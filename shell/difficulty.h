// The difficulty table: one row per option button of the start screen.
#pragma once

#include "shell/game_state.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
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

// The row that `word` names, in any case ("Easy", "EASY"); nullopt when
// it names none.
inline std::optional<std::size_t> difficultyOf(std::string_view word)
{
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    for (std::size_t k = 0; k < kDifficulties.size(); ++k) {
        const std::string_view name = kDifficulties[k].word;
        if (name.size() != word.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(word[i]) == name[i];
        if (same) return k;
    }
    return std::nullopt;
}

// "a", "a or b", "a, b or c": how the programs' messages list words.
template <class Words>
std::string wordsOr(const Words& words)
{
    std::string out;
    std::size_t i = 0;
    for (const auto& word : words) {
        if (i > 0) out += i + 1 == std::size(words) ? " or " : ", ";
        out += word;
        ++i;
    }
    return out;
}

// "easy, medium, hard or impossible", for help texts and messages.
inline std::string difficultyWords()
{
    std::array<std::string_view, kDifficulties.size()> words;
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = kDifficulties[k].word;
    return wordsOr(words);
}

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
