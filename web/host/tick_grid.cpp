/*
 * Rounds periods up to whole steps and splits due ticks into run and dropped.
 */
#include "web/host/tick_grid.h"

#include <algorithm>

namespace rollumo {

TickGrid::Nanos TickGrid::periodOf(std::int32_t intervalMs)
{
    const Nanos wanted = std::max<Nanos>(intervalMs, 1) * 1'000'000;
    // 20 ms becomes two steps, 31.25 ms.
    return (wanted + kStep - 1) / kStep * kStep;
}

TickGrid::Due TickGrid::take(Nanos now)
{
    if (now < next_) return {};
    // One period late means two ticks are due.
    const Nanos due = (now - next_) / period_ + 1;
    Due d;
    d.run = static_cast<int>(std::min<Nanos>(due, kMaxCatchUp));
    d.dropped = static_cast<int>(due - d.run);
    next_ += due * period_;
    return d;
}

} // namespace rollumo
