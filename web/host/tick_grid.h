// The pace of a screen timer in the page, as the desktop keeps it: ticks
// on a fixed grid of whole periods of the page's monotonic clock; a late
// frame runs the ticks due since the last one, at most kMaxCatchUp, and
// drops the rest, so the pace neither drifts nor spirals.
#pragma once

#include <cstdint>

namespace rollumo {

class TickGrid {
public:
    using Nanos = std::int64_t;
    static constexpr int kMaxCatchUp = 4;
    // 64 ticks per second; an interval is rounded up to whole steps of it.
    static constexpr Nanos kStep = 15'625'000;

    static Nanos periodOf(std::int32_t intervalMs);

    explicit TickGrid(Nanos period = kStep) : period_(period) {}
    // The first tick is due one period after `now`; nothing before is owed.
    void restart(Nanos now) { next_ = now + period_; }

    struct Due {
        int run = 0;
        int dropped = 0;
    };
    // The ticks due at `now`; the grid moves past them.
    Due take(Nanos now);
    Nanos next() const { return next_; }

private:
    Nanos period_;
    Nanos next_ = 0;
};

} // namespace rollumo
