/*
 * Works out which grid ticks a wake-up runs or drops, and rounds a timer's interval up to the
 * grid.
 */
#include "program/tick_pacer.h"

#include <algorithm>

namespace rollumo {

TickPacer::Due TickPacer::take(Nanos now)
{
    if (now < next_) return {};
    // With 10 ticks due, 4 run, 6 are dropped and firstDue lies 6 periods after next_.
    const Nanos due = (now - next_) / period_ + 1;
    Due d;
    d.firstDue = next_;
    d.run = static_cast<int>(std::min<Nanos>(due, kMaxCatchUp));
    d.dropped = static_cast<int>(due - d.run);
    if (d.dropped > 0) d.firstDue = next_ + d.dropped * period_; // the newest ones run
    next_ += due * period_;
    return d;
}

TickPacer::Nanos timerPeriod(std::int32_t intervalMs)
{
    using Nanos = TickPacer::Nanos;
    const Nanos wanted = std::max<Nanos>(intervalMs, 1) * 1'000'000;
    return (wanted + kTimerStep - 1) / kTimerStep * kTimerStep;
}

} // namespace rollumo
