// Twips to logical pixels: 15 twips to the pixel, whatever the display.
// Qt's own high-DPI scaling then maps logical pixels to device pixels, so
// the same layout stays sharp on a scaled display.
#pragma once

#include "shell/controls.h"

#include <QRect>

#include <cmath>

namespace rollumo {

inline constexpr double kTwipsPerPixel = 15;

// Far beyond any screen, yet inside what Qt's integer geometry holds
// after scaling and adding: a place further out saturates here.
inline constexpr int kMaxPixels = 1 << 24;

inline int twipsToPixels(double twips)
{
    const double px = std::floor(twips / kTwipsPerPixel + 0.5);
    if (!(px > -kMaxPixels)) return -kMaxPixels; // NaN too: nowhere on screen
    if (px > kMaxPixels) return kMaxPixels;
    return static_cast<int>(px);
}

// Both edges are rounded, so that shapes which touch in twips touch on
// screen too.
inline QRect pixelRect(const Geometry& g)
{
    const int left = twipsToPixels(g.Left);
    const int top = twipsToPixels(g.Top);
    const int right = twipsToPixels(double(g.Left) + g.Width);
    const int bottom = twipsToPixels(double(g.Top) + g.Height);
    return {left, top, right - left, bottom - top};
}

} // namespace rollumo
