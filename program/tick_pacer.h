// The pace of a screen timer, kept by arithmetic on a host's monotonic
// clock (the Qt windows' and the page's alike) so that it can be tested
// with made-up times.
//
// Ticks fall on a fixed grid of whole periods. A wake-up runs the ticks
// that have come due since the last one, but at most kMaxCatchUp of them:
// a longer stall drops the rest rather than racing to catch up, and the
// grid keeps its phase, so the pace neither drifts nor spirals.
#pragma once

#include <cstdint>

namespace rollumo {

class TickPacer {
public:
    using Nanos = std::int64_t;

    static constexpr int kMaxCatchUp = 4;

    explicit TickPacer(Nanos period) : period_(period) {}

    // Starts afresh: the first tick is due one period after `now`, and
    // nothing from before is owed.
    void restart(Nanos now) { next_ = now + period_; }

    struct Due {
        int run = 0;        // ticks to run now
        int dropped = 0;    // ticks given up because the wake-up came too late
        Nanos firstDue = 0; // when the first of them was due
    };
    // The ticks due at `now`; the grid moves past them.
    Due take(Nanos now);

    // When the next tick is due.
    Nanos next() const { return next_; }
    Nanos period() const { return period_; }

private:
    Nanos period_;
    Nanos next_ = 0;
};

// The game's timer grid: 64 ticks per second, the pace its speeds were
// tuned for. An interval is rounded up to whole steps of it (1 ms becomes
// 15.625 ms; 500 ms stays 500 ms).
inline constexpr TickPacer::Nanos kTimerStep = 15'625'000;

TickPacer::Nanos timerPeriod(std::int32_t intervalMs);

} // namespace rollumo
