// The contact rectangles of the 56 walls, cached between ticks, so
// that the tick finds the walls the ball may touch without building 56
// rectangles each time. A wall's rectangle is converted when the wall
// moves or is resized: by the rule that moves it, or, for a write from
// outside the rules, through GameScreen::wallsMoved().
//
// It only tells where to look: the tick still calls checkwall, which
// builds both rectangles afresh, for every wall found here. A wall whose
// rectangle cannot be built (an edge outside 32 bits, a sum that is not
// finite) is always found, so that checkwall meets the fatal error at that
// wall's turn in the loop, as it would without the cache.
#pragma once

#include "play/playfield_layout.h"
#include "shell/intersect_rect.h"

#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rollumo {

class ContactRects {
public:
    // Converts the whole rectangle of one wall, as it is now.
    void update(std::size_t i, const Geometry& wall)
    {
        updateHorizontal(i, wall.Left, wall.Left + wall.Width);
        updateVertical(i, wall.Top, wall.Top + wall.Height);
    }

    // A wall that moved along one axis only: its two edges on that axis,
    // each a single-precision sum as the rectangle has it.
    void updateVertical(std::size_t i, Single top, Single bottom) { updateAxis(top_, bottom_, badY_, i, top, bottom); }
    void updateHorizontal(std::size_t i, Single left, Single right)
    {
        updateAxis(left_, right_, badX_, i, left, right);
    }

    template <class Walls>
    void updateAll(const Walls& walls)
    {
        for (std::size_t i = 0; i < kWallCount; ++i) update(i, walls[i]);
    }

    // The first wall from index `from` on whose rectangle overlaps `ball`,
    // or whose rectangle cannot be built; kWallCount when there is none.
    std::size_t next(const Rect32& ball, std::size_t from) const
    {
        const bool ballEmpty = ball.right <= ball.left || ball.bottom <= ball.top;
        const std::uint64_t bad = badX_ | badY_;
        for (std::size_t block = from / kLanes * kLanes; block < kWallCount; block += kLanes) {
            unsigned hits = ballEmpty ? 0u : touching(ball, block);
            hits |= static_cast<unsigned>(bad >> block) & kLaneMask;
            if (from > block) hits &= kLaneMask << (from - block);
            if (hits) return block + static_cast<std::size_t>(std::countr_zero(hits));
        }
        return kWallCount;
    }

private:
    static constexpr std::size_t kLanes = 4;
    static constexpr unsigned kLaneMask = (1u << kLanes) - 1;
    static_assert(kWallCount % kLanes == 0);
    using Edges = std::array<i32, kWallCount>;

    // An axis on which the rectangle is empty, or cannot be built, is
    // stored as low INT32_MAX, high INT32_MIN: it then fails the test below
    // for every ball, which needs no emptiness test of its own.
    static void setAxis(Edges& low, Edges& high, std::uint64_t& bad, std::size_t i, bool ok, i32 lo, i32 hi)
    {
        const std::uint64_t bit = std::uint64_t{1} << i;
        bad = ok ? bad & ~bit : bad | bit;
        const bool empty = !ok || hi <= lo;
        low[i] = empty ? INT32_MAX : lo;
        high[i] = empty ? INT32_MIN : hi;
    }

    static void updateAxis(Edges& low, Edges& high, std::uint64_t& bad, std::size_t i, Single lo, Single hi)
    {
        i32 a = 0, b = 0;
        const bool ok = contactEdge(lo, a) && contactEdge(hi, b);
        setAxis(low, high, bad, i, ok, a, b);
    }

    // One bit per wall of the block whose rectangle overlaps the ball's.
    // With both rectangles non-empty, IntersectRect's test comes to this.
    unsigned touching(const Rect32& ball, std::size_t block) const
    {
#if defined(__SSE2__)
        const auto at = [block](const Edges& a) {
            return _mm_load_si128(reinterpret_cast<const __m128i*>(a.data() + block));
        };
        const __m128i overlap = _mm_and_si128(_mm_and_si128(_mm_cmplt_epi32(_mm_set1_epi32(ball.left), at(right_)),
                                                            _mm_cmplt_epi32(at(left_), _mm_set1_epi32(ball.right))),
                                              _mm_and_si128(_mm_cmplt_epi32(_mm_set1_epi32(ball.top), at(bottom_)),
                                                            _mm_cmplt_epi32(at(top_), _mm_set1_epi32(ball.bottom))));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(overlap)));
#else
        unsigned hits = 0;
        for (std::size_t k = 0; k < kLanes; ++k) {
            const std::size_t i = block + k;
            if (ball.left < right_[i] && left_[i] < ball.right && ball.top < bottom_[i] && top_[i] < ball.bottom)
                hits |= 1u << k;
        }
        return hits;
#endif
    }

    alignas(16) Edges left_{};
    alignas(16) Edges top_{};
    alignas(16) Edges right_{};
    alignas(16) Edges bottom_{};
    std::uint64_t badX_ = 0, badY_ = 0;
};

} // namespace rollumo
