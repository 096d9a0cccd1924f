// The model's colours are 0xBBGGRR; Qt wants red, green and blue.
#pragma once

#include "shell/color.h"

#include <QColor>

namespace rollumo {

inline QColor toQColor(Color c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

// The window-text colour of the standard colour scheme, used for shapes
// with the default border and for button captions.
inline constexpr Color kWindowText = colors::black;

} // namespace rollumo
