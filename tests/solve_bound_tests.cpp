// The solver on layouts with no win: where the layout alone shows it, the
// answer comes at once with its reason and no search; and every search
// stops at its memory budget rather than grow past it. How long they take
// is bounded by the test's own timeout, not asserted here.
#include "solve/solver.h"
#include "started_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace rollumo {
namespace {

using Game = test::StartedGame;

constexpr std::size_t kMedium = 1; // the smallest search of the four

struct Planted {
    const char* name;
    std::function<void(PlayfieldControls&)> plant;
    const char* line;
};

class NoRoute : public testing::TestWithParam<Planted> {};

TEST_P(NoRoute, IsProvedAtOnceWithItsReason)
{
    Game g;
    GetParam().plant(g.c());
    g.program.frmgame.wallsMoved();
    const solve::Solution s = solve::solve(g.program); // the default limits: 6000 ticks, 1 GiB
    EXPECT_FALSE(s.won);
    EXPECT_FALSE(s.overBudget);
    EXPECT_TRUE(s.route.empty());
    EXPECT_EQ(s.statesExpanded, 0u); // no search ran
    EXPECT_EQ(solve::noRouteLine("easy", s), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Solver, NoRoute,
    testing::Values(
        // Squares 21 and 22 are the only ones on the start's side of the
        // door; turned black, they no longer count, and the score never
        // reaches 20.
        Planted{"SquaresBeforeTheDoorBlack",
                [](PlayfieldControls& c) {
                    c.wall[21].BackColor = colors::black;
                    c.wall[22].BackColor = colors::black;
                },
                "rollumo-sim: no winning route at easy: the exit of level 1 cannot be reached: the door before it "
                "opens at a score of 20, and no square lies before it"},
        // Square 22 alone: one square, a score of 10.
        Planted{"OneSquareBeforeTheDoor", [](PlayfieldControls& c) { c.wall[21].BackColor = colors::black; },
                "rollumo-sim: no winning route at easy: the exit of level 1 cannot be reached: the door before it "
                "opens at a score of 20, and only 1 square can be collected before it"},
        Planted{"ExitBlack", [](PlayfieldControls& c) { c.wall[walls::exit].BackColor = colors::black; },
                "rollumo-sim: no winning route at easy: the exit of level 1 cannot be reached: level 1 has no exit"},
        Planted{"GoalBlack", [](PlayfieldControls& c) { c.wall[46].BackColor = colors::black; },
                "rollumo-sim: no winning route at easy: the goal of level 2 cannot be reached: level 2 has no goal"},
        // A green bar from the top bar down to the bottom line, left of
        // the exit: the ball cannot pass it above, below or through.
        Planted{"ExitWalledOff",
                [](PlayfieldControls& c) {
                    static_cast<Geometry&>(c.wall[5]) = {12800, 1560, 100, 8400};
                },
                "rollumo-sim: no winning route at easy: the exit of level 1 cannot be reached: no path of the ball "
                "leads to it"},
        // Red wall 35 moved into the gap between walls 34 and 33 above the
        // level-2 start: the start's corner of the field is closed, by
        // them, the left and bottom border lines.
        Planted{"GoalWalledOff",
                [](PlayfieldControls& c) {
                    static_cast<Geometry&>(c.wall[35]) = {3200, 8100, 900, 600};
                },
                "rollumo-sim: no winning route at easy: the goal of level 2 cannot be reached: no path of the ball "
                "leads to it"}),
    [](const testing::TestParamInfo<Planted>& info) { return info.param.name; });

// The Medium search holds some 190 MiB. Under a budget of 8 it stops
// while it searches, under one of 32 while it traces its win back; either
// way it says so, instead of growing.
TEST(SolverBudget, SearchStopsAtItsBudget)
{
    for (const auto& [mib, tracing] : {std::pair{8, false}, std::pair{32, true}}) {
        Game g(kMedium);
        solve::Limits limits;
        limits.memoryBytes = std::size_t(mib) << 20;
        const solve::Solution s = solve::solve(g.program, limits);
        EXPECT_TRUE(s.overBudget) << mib;
        EXPECT_FALSE(s.won) << mib;
        EXPECT_TRUE(s.route.empty()) << mib;
        EXPECT_LE(s.peakBytes, limits.memoryBytes) << mib;
        EXPECT_GT(s.stoppedAt, 0) << mib;
        EXPECT_EQ(s.stoppedTracing, tracing) << mib;
        EXPECT_EQ(solve::overBudgetLine("medium", std::size_t(mib), s),
                  "rollumo-sim: the search for medium needs more than " + std::to_string(mib) + " MiB (it stopped " +
                      (tracing ? "tracing its win back " : "") + "at tick " + std::to_string(s.stoppedAt) +
                      "; --solve-memory MiB allows more)");
    }
}

// Under a budget it keeps, the search gives the same route as ever, though
// it keeps fewer layers for tracing it back.
TEST(SolverBudget, TightBudgetGivesTheSameRoute)
{
    Game a(kMedium), b(kMedium);
    const solve::Solution wide = solve::solve(a.program);
    solve::Limits limits;
    limits.memoryBytes = std::size_t{64} << 20;
    const solve::Solution tight = solve::solve(b.program, limits);
    ASSERT_TRUE(wide.won);
    ASSERT_TRUE(tight.won) << "stopped at tick " << tight.stoppedAt;
    EXPECT_EQ(wide.route, tight.route);
    EXPECT_EQ(wide.statesExpanded, tight.statesExpanded);
    EXPECT_LE(tight.peakBytes, limits.memoryBytes);
    EXPECT_LT(tight.peakBytes, wide.peakBytes);
}

// A route that does not end in the win it claims is the search's own
// fault: routeScript refuses it, with why, and rollumo-sim makes that a
// fatal error rather than the answer "no route".
TEST(SolverRoute, RouteThatDoesNotWinIsRefused)
{
    solve::Solution claimed;
    claimed.won = true;
    claimed.route.assign(100, solve::Step{}); // the ball stands at the start
    claimed.squares = 10;
    claimed.lives = 6;
    claimed.score = 100;
    const Result<std::string> script = solve::routeScript(0, claimed, {"easy", std::nullopt});
    ASSERT_FALSE(script);
    EXPECT_EQ(script.why(), "the route does not win");
}

} // namespace
} // namespace rollumo
