// The overlap test of two rectangles, with right and bottom edges
// exclusive, over rectangles built from a shape's single-precision edges.
#pragma once

#include "shell/controls.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rollumo {

struct Rect32 {
    i32 left, top, right, bottom;
};

static_assert(offsetof(Geometry, Top) == offsetof(Geometry, Left) + sizeof(Single) &&
                  offsetof(Geometry, Width) == offsetof(Geometry, Left) + 2 * sizeof(Single) &&
                  offsetof(Geometry, Height) == offsetof(Geometry, Left) + 3 * sizeof(Single),
              "contactRect reads Left, Top, Width, Height as one vector");

// One edge of a contact rectangle: the nearest 32-bit integer, an exact
// half going to the even neighbour; false when it lies outside 32 bits or
// is not a number.
inline bool contactEdge(Single e, i32& out)
{
    // Every single in [-2^31, 2^31) rounds into 32 bits; NaN and infinities fail.
    if (!(e >= -2147483648.0f && e < 2147483648.0f)) return false;
#if defined(__SSE2__)
    out = _mm_cvtss_si32(_mm_set_ss(e)); // the SSE unit's default rounding: to nearest, ties to even
#else
    out = roundToInt32(e);
#endif
    return true;
}

// left = Left, top = Top, right = Left + Width, bottom = Top + Height, each
// sum formed in single precision and rounded half to even, into `out`.
// False, leaving `out` as it was, when an edge lies outside 32 bits or a
// sum is not finite. All four edges are made in one vector.
inline bool convertContactRect(const Geometry& g, Rect32& out)
{
#if defined(__SSE2__)
    const __m128 ltwh = _mm_loadu_ps(&g.Left);
    const __m128 edges = _mm_add_ps(_mm_movelh_ps(ltwh, ltwh), _mm_movehl_ps(ltwh, _mm_setzero_ps()));
    // Every single in [-2^31, 2^31) rounds into 32 bits; NaN and infinities fail both tests.
    const __m128 inRange = _mm_and_ps(_mm_cmpge_ps(edges, _mm_set1_ps(-2147483648.0f)),
                                      _mm_cmplt_ps(edges, _mm_set1_ps(2147483648.0f)));
    if (_mm_movemask_ps(inRange) != 0xF) return false;
    // The default rounding mode of the SSE unit: to nearest, ties to even.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&out), _mm_cvtps_epi32(edges));
    return true;
#else
    Rect32 r;
    if (!contactEdge(g.Left, r.left) || !contactEdge(g.Top, r.top) || !contactEdge(g.Left + g.Width, r.right) ||
        !contactEdge(g.Top + g.Height, r.bottom))
        return false;
    out = r;
    return true;
#endif
}

// The same, where an edge outside 32 bits or a sum that is not finite is
// fatal.
inline Rect32 contactRect(const Geometry& g)
{
    Rect32 r;
    if (!convertContactRect(g, r)) overflow();
    return r;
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
