// The pace of a replay's ticks, on a made-up clock: each timer's own
// period divided by the speed, a grid that a late step keeps, no race after
// a long stop, and speed 0 giving the windows a turn.
#include "script/replay_pace.h"
#include "script/simulation.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace rollumo {
namespace {

using Nanos = TickPacer::Nanos;
constexpr Nanos ms = 1'000'000;
constexpr Nanos period = kTimerStep; // 15.625 ms

struct PacedGame {
    std::ostringstream out, err;
    Simulation sim{out, err};
    Nanos now = 0;
    std::size_t gametimer = *sim.program.frmgame.find("gametimer");
    std::size_t timer1 = *sim.program.frmgameover.find("Timer1");

    PacedGame()
    {
        sim.runner.runLine("click frmstart.opt(0)", 1);
        sim.runner.runLine("click frmstart.cmdplay", 2);
        sim.program.lifecycle.load(sim.program.frmgameover);
    }
    ReplayPace pace(double speed, Nanos slice = ReplayPace::kSlice)
    {
        return {speed, [this] { return now; }, slice};
    }
};

TEST(ReplayPace, EachTimerAtItsOwnPeriodOverTheSpeed)
{
    struct Case {
        double speed;
        bool gameOverTimer;
        Nanos step;
    };
    for (const Case c : {Case{1, false, period}, Case{4, false, period / 4}, Case{0.5, false, 2 * period},
                         Case{1, true, 500 * ms}, Case{2, true, 250 * ms}}) {
        PacedGame g;
        ReplayPace pace = g.pace(c.speed);
        const Screen& screen = c.gameOverTimer ? static_cast<Screen&>(g.sim.program.frmgameover)
                                               : g.sim.program.frmgame;
        const std::size_t timer = c.gameOverTimer ? g.timer1 : g.gametimer;
        for (int k = 1; k <= 3; ++k) {
            g.now = k * c.step - 1;
            EXPECT_FALSE(pace.due(screen, timer)) << c.speed << " tick " << k;
            EXPECT_EQ(pace.wait(), 1);
            g.now = k * c.step;
            EXPECT_TRUE(pace.due(screen, timer)) << c.speed << " tick " << k;
        }
    }
}

TEST(ReplayPace, ALateStepKeepsTheGridAndALongStopStartsAfresh)
{
    PacedGame g;
    ReplayPace pace = g.pace(1);
    const Screen& game = g.sim.program.frmgame;
    g.now = period + 3 * ms; // a little late
    EXPECT_TRUE(pace.due(game, g.gametimer));
    g.now = 2 * period - 1;
    EXPECT_FALSE(pace.due(game, g.gametimer));
    g.now = 2 * period;
    EXPECT_TRUE(pace.due(game, g.gametimer));
    // A message box stood open for a second: the next tick runs now, the
    // one after a period later, not a second's worth at once.
    g.now = 2 * period + 1000 * ms;
    EXPECT_TRUE(pace.due(game, g.gametimer));
    EXPECT_FALSE(pace.due(game, g.gametimer));
    EXPECT_EQ(pace.wait(), period);
}

// The windows' slice by default, or the shorter one a page's frame gives.
TEST(ReplayPace, SpeedZeroRunsEveryTickButYieldsEachSlice)
{
    for (const Nanos slice : {ReplayPace::kSlice, 8 * ms}) {
        SCOPED_TRACE(slice);
        PacedGame g;
        ReplayPace pace = slice == ReplayPace::kSlice ? g.pace(0) : g.pace(0, slice);
        const Screen& game = g.sim.program.frmgame;
        pace.beginSlice();
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(pace.due(game, g.gametimer));
        g.now = slice - 1;
        EXPECT_FALSE(pace.sliceOver());
        g.now = slice;
        EXPECT_TRUE(pace.sliceOver());
        EXPECT_FALSE(pace.due(game, g.gametimer));
        EXPECT_EQ(pace.wait(), 0);
        pace.beginSlice();
        EXPECT_TRUE(pace.due(game, g.gametimer));
    }
}

TEST(ReplayPace, WhatIsNoTimerIsLeftForTheLifecycleToTurnAway)
{
    PacedGame g;
    ReplayPace pace = g.pace(1);
    EXPECT_TRUE(pace.due(g.sim.program.frmgame, *g.sim.program.frmgame.find("lbltime")));
    EXPECT_TRUE(pace.due(g.sim.program.frmhelp, 0)); // not loaded
}

// A script may set an Interval of a minute, and the slowest speed
// stretches it a million times: the wait saturates at a year instead of overflowing
// (the sanitizer build would stop on it), and a long stop after it still
// starts afresh.
TEST(ReplayPace, TheLongestIntervalAtTheSlowestSpeedWaitsAYearAtMost)
{
    constexpr Nanos year = Nanos{1'000'000'000} * 86'400 * 366;
    PacedGame g;
    g.sim.runner.runLine("set frmgame.gametimer.Interval 65535", 3);
    ASSERT_EQ(g.err.str(), "");
    ReplayPace pace = g.pace(1e-6);
    g.now = 1;
    EXPECT_FALSE(pace.due(g.sim.program.frmgame, g.gametimer));
    EXPECT_EQ(pace.wait(), year - 1);
    g.now = year;
    EXPECT_TRUE(pace.due(g.sim.program.frmgame, g.gametimer));
    g.now = 100 * year;
    EXPECT_TRUE(pace.due(g.sim.program.frmgame, g.gametimer));
    g.now = 101 * year - 1;
    EXPECT_FALSE(pace.due(g.sim.program.frmgame, g.gametimer));
    EXPECT_EQ(pace.wait(), 1);
}

} // namespace
} // namespace rollumo
