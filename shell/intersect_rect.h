// The overlap test of two rectangles, with right and bottom edges
// exclusive, over rectangles built from a shape's single-precision edges.
#pragma once

#include "shell/controls.h"

namespace rollumo {

struct Rect32 {
    i32 left, top, right, bottom;
};

// left = Left, top = Top, right = Left + Width, bottom = Top + Height, each
// sum formed in single precision and rounded half to even.
inline Rect32 contactRect(const Geometry& g)
{
    return {roundToInt32(g.Left), roundToInt32(g.Top),
            roundToInt32(addSingle(g.Left, g.Width)), roundToInt32(addSingle(g.Top, g.Height))};
}

// True when the rectangles share an area; touching edges or corners, and
// empty rectangles, do not count.
constexpr bool IntersectRect(const Rect32& a, const Rect32& b)
{
    const i32 left = a.left > b.left ? a.left : b.left;
    const i32 right = a.right < b.right ? a.right : b.right;
    const i32 top = a.top > b.top ? a.top : b.top;
    const i32 bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    return left < right && top < bottom;
}

} // namespace rollumo
