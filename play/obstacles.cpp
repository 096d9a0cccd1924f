// The eight obstacles that bounce between fixed walls, and the falling
// balls of level 2 that come back at random places above the top edge.
#include "play/game_screen.h"

#include "shell/session.h"

#include <cmath>

namespace rollumo {

namespace {

enum class Axis : std::uint8_t { Vertical, Horizontal };

// "far edge of wall `edgeOf` > near coordinate of wall `coordOf`" along the
// row's axis: bottom edge against Top, or right edge against Left.
struct BoundTest {
    std::uint8_t edgeOf;
    std::uint8_t coordOf;
};

// One bouncing obstacle and the two tests that turn it round. `speed` points to a GameState
// member, so the current direction is taken and put back with a PlayPosition.
struct ObstacleRow {
    std::uint8_t obstacle;
    Axis axis;
    bool subtract; // rows whose positive speed moves up
    i16 GameState::*speed;
    BoundTest first, second;
};

constexpr auto kTopBar = static_cast<std::uint8_t>(walls::topBar);
constexpr auto kLeftBound = static_cast<std::uint8_t>(walls::leftBound);
constexpr auto kShelf = static_cast<std::uint8_t>(walls::shelf);
constexpr auto kRightBound = static_cast<std::uint8_t>(walls::rightBound);
constexpr auto kBottomLine = static_cast<std::uint8_t>(walls::bottomLine);
constexpr auto kRounded = static_cast<std::uint8_t>(walls::roundedObstacle);

// In each row the first test is for the bound that a positive speed moves towards: the bottom line
// or right bound where the speed is added, the shelf where it is subtracted.
constexpr std::array<ObstacleRow, 8> kObstacles{{
    {kRounded, Axis::Vertical, false, &GameState::speed19, {kRounded, kBottomLine}, {kTopBar, kRounded}},
    {13, Axis::Vertical, false, &GameState::speed13, {13, kBottomLine}, {kTopBar, 13}},
    {14, Axis::Horizontal, false, &GameState::speed14, {14, kRightBound}, {kLeftBound, 14}},
    {16, Axis::Vertical, true, &GameState::speed16, {kShelf, 16}, {16, kBottomLine}},
    {17, Axis::Vertical, true, &GameState::speed17, {kShelf, 17}, {17, kBottomLine}},
    {20, Axis::Vertical, true, &GameState::speed20, {kShelf, 20}, {20, kBottomLine}},
    {15, Axis::Vertical, false, &GameState::speed15, {15, kBottomLine}, {kShelf, 15}},
    {18, Axis::Vertical, false, &GameState::speed18, {18, kBottomLine}, {kShelf, 18}},
}};

// Strict, so edges that just meet do not count: a bottom edge of 9000 against a Top of 9000 is
// false.
bool holds(const std::array<Shape, kWallCount>& wall, Axis axis, BoundTest t)
{
    const Shape& a = wall[t.edgeOf];
    const Shape& b = wall[t.coordOf];
    if (axis == Axis::Vertical) return addSingle(a.Top, a.Height) > b.Top;
    return addSingle(a.Left, a.Width) > b.Left;
}

} // namespace

void GameScreen::moveobstacles()
{
    std::array<Shape, kWallCount>& wall = c().wall;
    GameState& s = state();
    // Unrolled, each row's walls, axis and speed become constants.
#pragma GCC unroll 8
    for (const ObstacleRow& row : kObstacles) {
        i16& speed = s.*row.speed;
        Shape& o = wall[row.obstacle];
        Single& coord = row.axis == Axis::Vertical ? o.Top : o.Left;
        const Single step = speed;
        // With a speed of 50, a Top of 3000 becomes 3050, or 2950 in a row that subtracts.
        coord = addSingle(coord, row.subtract ? -step : step);
        if (row.axis == Axis::Vertical) contactRects_.updateVertical(row.obstacle, o.Top, o.Top + o.Height);
        else contactRects_.updateHorizontal(row.obstacle, o.Left, o.Left + o.Width);
        // The turn acts from the next tick's move. The tests are independent: if both hold, the
        // sign flips twice and the direction stays.
        if (holds(wall, row.axis, row.first)) speed = neg16(speed);
        if (holds(wall, row.axis, row.second)) speed = neg16(speed);
    }
    const Single fall = fallspeed;
#pragma GCC unroll 8
    // The balls sink on level 1 too; step() calls dropballs() to bring them back only on level 2.
    for (std::size_t i = walls::firstBall; i <= walls::lastBall; ++i) {
        wall[i].Top = addSingle(wall[i].Top, fall);
        contactRects_.updateVertical(i, wall[i].Top, wall[i].Top + wall[i].Height);
    }
}

void GameScreen::dropballs()
{
    std::array<Shape, kWallCount>& wall = c().wall;
    for (std::size_t i = walls::firstBall; i <= walls::lastBall; ++i) {
        if (!(wall[i].Top > ScaleHeight())) continue;
        const i32 top = roundToInt32(ScaleTop());
        // Top is drawn before Left; swapping the calls would give each the other's random number
        // and change how a game replays from the same random state.
        wall[i].Top = static_cast<Single>(randnum(place::respawnTopLow, top));
        wall[i].Left = static_cast<Single>(randnum(place::respawnLeftLow, place::respawnLeftHigh));
        wallMoved(i);
    }
}

// Counts from B towards A: for A = -3000, B = 0 and a draw of 0.5, n is -2999, x is -1499.5 and
// floor gives -1500.
i32 GameScreen::randnum(i32 A, i32 B)
{
    const double r = session_.random.next();
    // Computed in 64 bits, since the difference of two 32-bit values can leave their range; the
    // next line tests for that.
    const std::int64_t n = std::int64_t{A} - B + 1;
    if (n < INT32_MIN || n > INT32_MAX) overflow();
    const double x = r * static_cast<double>(n) + B;
    return roundToInt32(std::floor(x));
}

} // namespace rollumo
