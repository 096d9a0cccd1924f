/*
 * Decides whether a script's timer may tick now: by the slice's wall time at speed 0, otherwise by
 * its scaled period since last_.
 */
#include "web/host/page_pace.h"

#include "shell/screen.h"

#include <algorithm>
#include <cmath>

namespace rollumo {

bool PagePace::due(const Screen& screen, std::size_t timer)
{
    if (speed_ == 0) return !sliceOver();
    const auto controls = screen.controls();
    Timer* const* t = timer < controls.size() ? std::get_if<Timer*>(&controls[timer].ptr) : nullptr;
    if (!t) return true;
    // Caps the quotient at 366 days, so that a tiny speed cannot overflow llround.
    constexpr double kLongest = 1e9 * 86'400 * 366;
    const auto period = static_cast<Nanos>(
        std::llround(std::min(static_cast<double>(TickGrid::periodOf((*t)->Interval)) / speed_, kLongest)));
    const Nanos next = last_ + period;
    if (now_ < next) return false;
    // At a 100 ms period, 400 ms late still advances one period.
    last_ = now_ - next > TickGrid::kMaxCatchUp * period ? now_ : next;
    return true;
}

} // namespace rollumo
