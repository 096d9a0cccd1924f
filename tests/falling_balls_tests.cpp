// The falling balls of level 2, their random respawn, and the random
// source that is never seeded.
#include "script/simulation.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rollumo {
namespace {

struct Game {
    std::ostringstream out, err;
    Simulation sim{out, err};

    Game()
    {
        run("click frmstart.opt(0)");
        run("click frmstart.cmdplay");
    }
    void run(std::string_view line) { sim.runner.runLine(line, 1); }
    GameScreen& screen() { return sim.program.frmgame; }
    Shape& wall(std::size_t i) { return screen().c().wall[i]; }
    void toLevel2()
    {
        run("set frmgame.shpball.Left 13600");
        run("set frmgame.shpball.Top 3800");
        run("tick");
        ASSERT_EQ(sim.program.state.level, 2);
    }
};

TEST(RandomNumbers, BothRespawnCallsStayInTheirRanges)
{
    Game g;
    int top0 = 0, leftMax = 0;
    for (int i = 0; i < 200000; ++i) {
        const i32 top = g.screen().randnum(-3000, 0);
        const i32 left = g.screen().randnum(6480, 13920);
        ASSERT_GE(top, -2999);
        ASSERT_LE(top, 0);
        ASSERT_GE(left, 6481);
        ASSERT_LE(left, 13920);
        top0 += top == 0;
        leftMax += left == 13920;
    }
    // 0 and 13920 need a draw of exactly 0: rare, never both ends at once.
    EXPECT_LE(top0, 2);
    EXPECT_LE(leftMax, 2);
    // For A >= B the result is one of B to A.
    for (int i = 0; i < 1000; ++i) {
        const i32 v = g.screen().randnum(6, 1);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
    }
}

TEST(RandomNumbers, EveryRunDrawsTheSameSequenceAndGamesCarryItOn)
{
    Game first, second;
    first.toLevel2();
    second.toLevel2();
    for (std::size_t i = 48; i <= 55; ++i) {
        EXPECT_EQ(first.wall(i).Top, second.wall(i).Top) << i;
        EXPECT_EQ(first.wall(i).Left, second.wall(i).Left) << i;
    }
    // A second game in the same run goes on where the first left off.
    const Single firstLeft = first.wall(48).Left;
    first.run("set lives 0");
    first.run("tick");
    first.run("click frmgameover.cmdmain");
    first.run("click frmstart.opt(0)");
    first.run("click frmstart.cmdplay");
    first.run("tick 300");
    first.toLevel2();
    EXPECT_NE(first.wall(48).Left, firstLeft);
}

TEST(FallingBalls, RespawnOnlyOnceStrictlyBelowTheBottomEdge)
{
    Game g;
    g.toLevel2();
    g.run("set frmgame.wall(50).Top 9815");
    g.run("set frmgame.wall(50).Left 100");
    g.run("set frmgame.shpball.Left 20000"); // out of the way of every ball
    g.run("tick");
    EXPECT_EQ(g.wall(50).Top, 9855); // equal: not yet
    EXPECT_EQ(g.wall(50).Left, 100);
    g.run("tick");
    EXPECT_LE(g.wall(50).Top, 0);
    EXPECT_GE(g.wall(50).Left, 6481);
}

TEST(FallingBalls, PassTheBottomAgainAfterAFixedNumberOfTicks)
{
    const struct {
        Single top;
        int ticks;
    } cases[] = {{-1, 247}, {0, 247}, {-2999, 322}};
    for (const auto& c : cases) {
        Game g;
        g.toLevel2();
        g.run("set frmgame.shpball.Left 20000");
        g.wall(53).Top = c.top;
        g.wall(53).Left = 100;
        int n = 0;
        while (g.wall(53).Left == 100 && n < 1000) {
            g.run("tick");
            ++n;
        }
        EXPECT_EQ(n, c.ticks) << c.top;
    }
}

TEST(FallingBalls, HiddenBallsFallForeverInALongLevelOne)
{
    Game g;
    g.run("tick 34");
    EXPECT_GT(g.wall(54).Top, 9855); // the first below the edge
    EXPECT_LE(g.wall(53).Top, 9855);
    g.run("set frmgame.wall(51).Top 1073741800");
    g.run("tick 10");
    EXPECT_EQ(g.wall(51).Top, 1073741824.0f); // adding 40 no longer changes it
    EXPECT_FALSE(g.wall(51).Visible);
    EXPECT_EQ(g.sim.runner.exitCode(), 0);
}

} // namespace
} // namespace rollumo
