// The solver on a layout a person can check: a corridor between two moving
// obstacles whose fastest crossing is counted by hand.
#include "solve/solver.h"
#include "started_game.h"

#include <gtest/gtest.h>

namespace rollumo {
namespace {

using Game = test::StartedGame; // on Easy: obstacles 19 and 13 move 60 twips a tick

// The corridor. The ball starts at Left 600, Top 2640 (the level-1 start)
// and may only roll right along its row: green walls 1 and 2 close the
// rows above and below from x 1000 to 6000. The exit is at Left 6000, so
// the ball touches it from Left 5550 on; the goal is put on the start of
// level 2, so the tick that touches the exit also wins. Every other wall
// has no area.
//
// Unhindered: 99 steps from 600 to 5550, the contact in tick 100.
//
// Obstacle 19 (495 square) crosses the corridor at Left 2000, going down
// 60 a tick from Top 1080: after n ticks its Top is 1080 + 60n, and it
// overlaps the ball's row (Top 2640 to 3135) for 2145 < Top < 3135, that
// is after ticks 18 to 34. The ball is in its lane from Left 1550 to
// 2450; it cannot be through before tick 18 (it reaches 1550 after 19
// ticks at the earliest), so it enters after tick 35 at the earliest: 16
// ticks of waiting, and it reaches Left 3550 after tick 75.
//
// Obstacle 13 (495 square) crosses at Left 4000 from Top -2040: it is in
// the row after ticks 70 to 86. The ball's lane is Left 3550 to 4450,
// reached after tick 75 at the earliest, so it enters after tick 87: 12
// more ticks. From 3550 after tick 87 it reaches 5550 after tick 127.
//
// The fastest win: tick 128 (100 + 16 + 12). Neither obstacle turns in
// that time: both go down to the bottom line (Top 9960) first.
void buildCorridor(Game& g)
{
    for (std::size_t i = 0; i < kWallCount; ++i) g.place(i, {0, 0, 0, 0});
    g.place(walls::topBar, {0, -5000, 0, 0}); // the obstacles' upper bound, out of their way
    g.place(1, {1000, -6000, 5000, 8591});    // above the corridor: bottom edge 2591
    g.place(2, {1000, 3184, 5000, 8816});     // below it
    g.place(walls::roundedObstacle, {2000, 1080, 495, 495});
    g.place(13, {4000, -2040, 495, 495});
    g.place(walls::bottomLine, {120, 9960, 0, 0});
    g.place(walls::exit, {6000, 2640, 495, 495});
    g.place(46, {2040, 9000, 495, 495}); // the goal, on the start of level 2
    g.program.frmgame.wallsMoved();
}

TEST(Solver, CorridorBetweenTwoObstaclesTakesTheCountedTicks)
{
    Game g;
    buildCorridor(g);
    const solve::Solution s = solve::solve(g.program);
    ASSERT_TRUE(s.won);
    EXPECT_EQ(s.route.size(), 128u);
    EXPECT_EQ(s.squares, 1); // the goal counts as a square
    EXPECT_EQ(s.lives, 5);
    EXPECT_FALSE(s.horizonReached);
}

TEST(Solver, CorridorRouteWinsWhenPlayed)
{
    Game g;
    buildCorridor(g);
    const solve::Solution s = solve::solve(g.program);
    ASSERT_TRUE(s.won);
    // Played on a fresh game with the same layout, the route wins at its
    // last tick and not before.
    Game fresh;
    buildCorridor(fresh);
    GameScreen& game = fresh.program.frmgame;
    for (std::size_t t = 0; t < s.route.size(); ++t) {
        ASSERT_TRUE(game.loaded()) << "ended at tick " << t;
        game.dx = s.route[t].dx;
        game.dy = s.route[t].dy;
        game.gametimer_Timer();
    }
    EXPECT_FALSE(game.loaded());
    EXPECT_TRUE(fresh.program.frmgameover.c().lblwinner.Visible);
}

// The route is traced back from the kept layers, or, when they may not
// take any memory, from layers rebuilt from checkpoints: the same route.
TEST(Solver, RouteFromCheckpointsEqualsRouteFromKeptLayers)
{
    Game kept;
    buildCorridor(kept);
    const solve::Solution a = solve::solve(kept.program);
    Game rebuilt;
    buildCorridor(rebuilt);
    solve::Limits limits;
    limits.historyBytes = 0;
    const solve::Solution b = solve::solve(rebuilt.program, limits);
    ASSERT_TRUE(a.won);
    ASSERT_TRUE(b.won);
    EXPECT_EQ(a.route, b.route);
    EXPECT_EQ(a.statesExpanded, b.statesExpanded);
}

} // namespace
} // namespace rollumo
