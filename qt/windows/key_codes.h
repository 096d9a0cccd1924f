// Qt keys as the game's key events carry them: virtual-key codes (37 to
// 40 for the arrows) and a modifier mask.
#pragma once

#include "shell/numeric.h"

#include <Qt>

#include <optional>

namespace rollumo {

// The virtual-key code of a Qt key, keypad keys included; none for keys
// that have no code.
std::optional<i16> virtualKeyCode(int qtKey);

// Shift 1, Ctrl 2, Alt 4.
i16 shiftMask(Qt::KeyboardModifiers modifiers);

} // namespace rollumo
