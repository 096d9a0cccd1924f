// Can a route of level 1 reach a collected square, parked at Top 25000
// below the field? In level 1 the only rule that moves the ball is a lost
// life, back to the start, so every place the ball reaches is a chain of
// steps of 50 twips from the start. This walks every such place that
// touches none of the walls that close level 1 and never move (the green
// top bar and the three grey border lines, which cost a life in level 1);
// every other wall is taken as open, which only lets the walk reach more.
#include "play/game_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace rollumo {
namespace {

TEST(ParkedSquares, NoRouteOfLevel1LeavesTheField)
{
    const PlayfieldControls& c = PlayfieldLayout::controls();
    const std::vector<std::size_t> closing{walls::topBar, 29, walls::bottomLine, 31};
    for (std::size_t i : closing)
        ASSERT_TRUE(c.wall[i].BackColor == colors::green || c.wall[i].BackColor == colors::grey);
    const auto blocked = [&](Single left, Single top) {
        const Rect32 ball = contactRect(Geometry{left, top, c.shpball.Width, c.shpball.Height});
        for (std::size_t i : closing)
            if (IntersectRect(ball, contactRect(c.wall[i]))) return true;
        return false;
    };

    std::set<std::pair<Single, Single>> seen{{c.shpball.Left, c.shpball.Top}};
    std::vector<std::pair<Single, Single>> todo(seen.begin(), seen.end());
    Single lowest = c.shpball.Top;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        lowest = std::max(lowest, y);
        // Far outside the field, the walk has escaped.
        ASSERT_LT(seen.size(), 200000u) << "the walk got out at " << x << ", " << y;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::pair<Single, Single> next{x + Single(dx * kBallStep), y + Single(dy * kBallStep)};
                if (!blocked(next.first, next.second) && seen.insert(next).second) todo.push_back(next);
            }
    }
    // Every place reached lies above the bottom line (Top 9960), far from
    // the parked squares' row.
    const Single bottomLine = c.wall[walls::bottomLine].Top;
    EXPECT_LT(lowest + c.shpball.Height, bottomLine + 1);
    EXPECT_LT(lowest + c.shpball.Height, place::parkedSquareTop);
    EXPECT_GT(seen.size(), 10000u); // the whole field, not a closed pocket round the start
}

} // namespace
} // namespace rollumo
