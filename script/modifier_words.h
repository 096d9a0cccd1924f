// The words a script writes for the modifier bits of a key event, in the
// order a recording writes them: `keydown 40 shift alt`.
#pragma once

#include "shell/numeric.h"
#include "shell/virtual_keys.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rollumo {

struct ModifierWord {
    std::string_view word;
    i16 bit;
};

inline constexpr std::array<ModifierWord, 3> kModifierWords{{
    {"shift", vk::shiftBit},
    {"ctrl", vk::ctrlBit},
    {"alt", vk::altBit},
}};

// The bit a word stands for; nullopt for any other word.
inline std::optional<i16> modifierBit(std::string_view word)
{
    for (const ModifierWord& m : kModifierWords)
        if (m.word == word) return m.bit;
    return std::nullopt;
}

// The words of the bits set in `shift`, each after a blank: " shift alt".
inline std::string modifierWords(i16 shift)
{
    std::string out;
    for (const ModifierWord& m : kModifierWords) {
        if ((shift & m.bit) == 0) continue;
        out += ' ';
        out += m.word;
    }
    return out;
}

// The words as a usage text lists them: "shift|ctrl|alt".
inline std::string modifierChoices()
{
    std::string out;
    for (const ModifierWord& m : kModifierWords) {
        if (!out.empty()) out += '|';
        out += m.word;
    }
    return out;
}

} // namespace rollumo
