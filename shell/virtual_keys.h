// The keyboard as the game's handlers see it: virtual-key codes and the
// modifier bits of the Shift argument, shared by both hosts and scripts.
#pragma once

#include "shell/numeric.h"

namespace rollumo::vk {

constexpr i16 left = 37, up = 38, right = 39, down = 40;

// Bits of a key event's Shift argument.
constexpr i16 shiftBit = 1, ctrlBit = 2, altBit = 4;

} // namespace rollumo::vk
