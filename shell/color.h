// 24-bit colours in the 0xBBGGRR order: 0x0000FF is red, 0xFF0000 blue.
#pragma once

#include <cstdint>

namespace rollumo {

using Color = std::uint32_t;

namespace colors {
inline constexpr Color black = 0x000000;
inline constexpr Color white = 0xFFFFFF;
inline constexpr Color red = 0x0000FF;
inline constexpr Color darkRed = 0x0000C0;
inline constexpr Color green = 0x00C000;
inline constexpr Color brightGreen = 0x00FF00;
inline constexpr Color darkGreen = 0x004000;
inline constexpr Color olive = 0x00C0C0;
inline constexpr Color yellow = 0x00FFFF;
inline constexpr Color grey = 0x808080;
inline constexpr Color blue = 0xFF0000;
inline constexpr Color darkBlue = 0xC00000;
inline constexpr Color magenta = 0xFF00FF;
inline constexpr Color pink = 0xFF80FF;
inline constexpr Color orange = 0x0080FF;
} // namespace colors

} // namespace rollumo
