// The timers' pace, on a made-up clock.
#include "program/tick_pacer.h"

#include <gtest/gtest.h>

#include <random>

namespace rollumo {
namespace {

using Nanos = TickPacer::Nanos;
constexpr Nanos ms = 1'000'000;
constexpr Nanos second = 1'000 * ms;
constexpr Nanos period = kTimerStep; // 15.625 ms

// Wakes up the way the screen timer does: a whole-millisecond timer armed
// for the next due tick, fired up to `maxLate` after it, plus whatever
// stalls the caller adds.
struct Wakeups {
    TickPacer pacer{period};
    Nanos now = 0;
    long long ticks = 0;
    int wakeUps = 0;

    explicit Wakeups(Nanos start = 0) : now(start) { pacer.restart(now); }

    void wakeAfter(Nanos extra)
    {
        const Nanos wait = pacer.next() - now;
        now += (wait + ms - 1) / ms * ms + extra;
        ticks += pacer.take(now).run;
        ++wakeUps;
    }
};

TEST(TickPacer, KeepsSixtyFourTicksPerSecondOverAnHourOfJitteryWakeUps)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<Nanos> late(0, 3 * ms);
    Wakeups run(123 * ms);
    const Nanos end = run.now + 3600 * second;
    while (run.now < end) run.wakeAfter(late(random));
    // One tick per grid point passed: whole milliseconds never add up to
    // 62.5 or 66.7 per second.
    const long long gridPoints = (run.now - 123 * ms) / period;
    EXPECT_EQ(run.ticks, gridPoints);
    EXPECT_NEAR(double(run.ticks) / 3600, 64.0, 0.001);
}

TEST(TickPacer, AnEarlyWakeUpRunsNothingAndALateOneCatchesUp)
{
    TickPacer p(period);
    p.restart(0);
    EXPECT_EQ(p.take(period - 1).run, 0);
    const auto due = p.take(3 * period + ms); // three ticks due
    EXPECT_EQ(due.run, 3);
    EXPECT_EQ(due.dropped, 0);
    EXPECT_EQ(due.firstDue, period);
    EXPECT_EQ(p.next(), 4 * period);
}

TEST(TickPacer, AStallRunsAtMostFourTicksAndDropsTheRestKeepingTheGrid)
{
    struct Case {
        Nanos stall;
        int run, dropped;
    };
    for (const Case c : {Case{4 * period, 4, 0}, Case{5 * period, 4, 1}, Case{10 * second, 4, 636}}) {
        SCOPED_TRACE(c.stall);
        TickPacer p(period);
        p.restart(0);
        const auto due = p.take(c.stall);
        EXPECT_EQ(due.run, c.run);
        EXPECT_EQ(due.dropped, c.dropped);
        // The ticks that run are the newest ones; the next stays on the grid.
        EXPECT_EQ(due.firstDue + (due.run - 1) * period, c.stall / period * period);
        EXPECT_EQ(p.next() % period, 0);
        EXPECT_GT(p.next(), c.stall);
    }
}

TEST(TickPacer, AfterAStallThePaceIsNormalAgain)
{
    Wakeups run;
    for (int i = 0; i < 64; ++i) run.wakeAfter(0);
    run.wakeAfter(2 * second); // the event loop was busy
    const long long before = run.ticks;
    const Nanos from = run.now;
    while (run.now < from + 10 * second) run.wakeAfter(0);
    EXPECT_EQ(before, 64 + 4);
    EXPECT_NEAR(run.ticks - before, 640, 1);
}

TEST(TickPacer, RestartForgetsWhatWasOwed)
{
    TickPacer p(period);
    p.restart(0);
    p.restart(5 * second); // e.g. after a message box
    EXPECT_EQ(p.take(5 * second + period - 1).run, 0);
    EXPECT_EQ(p.take(5 * second + period).run, 1);
}

TEST(TimerPeriod, RoundsIntervalsUpToWholeStepsOfTheGrid)
{
    struct Case {
        std::int32_t intervalMs;
        Nanos period;
    };
    for (const Case c : {Case{1, 15'625'000}, Case{15, 15'625'000}, Case{16, 31'250'000}, Case{500, 500'000'000},
                         Case{1000, 1'000'000'000}}) {
        EXPECT_EQ(timerPeriod(c.intervalMs), c.period) << c.intervalMs;
    }
}

} // namespace
} // namespace rollumo
