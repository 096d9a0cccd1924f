// The tick's kept contact rectangles must find exactly the walls that the
// overlap test of freshly built rectangles finds, and every wall whose
// rectangle cannot be built, whatever moved how.
#include "play/contact_rects.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace rollumo {
namespace {

using Walls = std::array<Shape, kWallCount>;

// What the tick would test without the cache: from `from` on, the first
// wall that touches the ball or whose rectangle is fatal.
std::size_t firstByFreshRects(const Walls& walls, const Rect32& ball, std::size_t from)
{
    for (std::size_t i = from; i < kWallCount; ++i) {
        Rect32 r;
        if (!convertContactRect(walls[i], r) || IntersectRect(ball, r)) return i;
    }
    return kWallCount;
}

void expectSameWalls(const ContactRects& kept, const Walls& walls, const Rect32& ball)
{
    for (std::size_t from = 0; from <= kWallCount; ++from)
        ASSERT_EQ(kept.next(ball, from), firstByFreshRects(walls, ball, from))
            << "from " << from << ", ball " << ball.left << ',' << ball.top << ',' << ball.right << ',' << ball.bottom;
}

// Small coordinates, so that rectangles meet, touch at edges and corners,
// and come out empty or inside out; now and then a fractional or an
// unbuildable edge.
Single coordinate(std::mt19937& rng)
{
    std::uniform_int_distribution<int> pick(0, 99);
    const int kind = pick(rng);
    if (kind < 3) return 3e9f;
    if (kind < 5) return -3.4e38f;
    if (kind < 15) return static_cast<Single>(pick(rng) % 20) - 0.5f;
    return static_cast<Single>(pick(rng) % 20 - 5);
}

Shape randomWall(std::mt19937& rng)
{
    Shape s;
    s.Left = coordinate(rng);
    s.Top = coordinate(rng);
    s.Width = coordinate(rng);
    s.Height = coordinate(rng);
    return s;
}

TEST(ContactRects, FindTheWallsFreshRectanglesFind)
{
    std::mt19937 rng(7);
    Walls walls;
    for (Shape& w : walls) w = randomWall(rng);
    ContactRects kept;
    kept.updateAll(walls);
    std::uniform_int_distribution<std::size_t> wall(0, kWallCount - 1);
    std::uniform_int_distribution<int> how(0, 2);
    for (int round = 0; round < 400; ++round) {
        // One wall moves, in one of the three ways the rules tell of it.
        const std::size_t i = wall(rng);
        const Shape moved = randomWall(rng);
        switch (how(rng)) {
        case 0:
            walls[i] = moved;
            kept.update(i, walls[i]);
            break;
        case 1:
            walls[i].Top = moved.Top;
            kept.updateVertical(i, walls[i].Top, walls[i].Top + walls[i].Height);
            break;
        default:
            walls[i].Left = moved.Left;
            kept.updateHorizontal(i, walls[i].Left, walls[i].Left + walls[i].Width);
            break;
        }
        Rect32 ball;
        if (!convertContactRect(randomWall(rng), ball)) continue;
        expectSameWalls(kept, walls, ball);
        if (HasFatalFailure()) return;
    }
}

TEST(ContactRects, AWallThatCannotBeBuiltIsFoundUntilItCanAgain)
{
    Walls walls;
    for (std::size_t i = 0; i < kWallCount; ++i)
        walls[i] = Shape{{Single(i) * 100, 0, 50, 50}, colors::green, true, {}};
    ContactRects kept;
    kept.updateAll(walls);
    const Rect32 nowhere{-1000, -1000, -900, -900};
    EXPECT_EQ(kept.next(nowhere, 0), kWallCount);

    walls[37].Top = 3e9f; // an edge outside 32 bits, on one axis
    kept.updateVertical(37, walls[37].Top, walls[37].Top + walls[37].Height);
    walls[9].Left = 3.4e38f;
    walls[9].Width = 3.4e38f; // a sum that is not finite, on the other
    kept.update(9, walls[9]);
    EXPECT_EQ(kept.next(nowhere, 0), 9u);
    EXPECT_EQ(kept.next(nowhere, 10), 37u);
    // Moving along the other axis does not heal it.
    kept.updateHorizontal(37, 0, 10);
    EXPECT_EQ(kept.next(nowhere, 10), 37u);

    walls[37].Top = 0;
    kept.updateVertical(37, walls[37].Top, walls[37].Top + walls[37].Height);
    walls[9] = Shape{{900, 0, 50, 50}, colors::green, true, {}};
    kept.update(9, walls[9]);
    EXPECT_EQ(kept.next(nowhere, 0), kWallCount);
}

} // namespace
} // namespace rollumo
