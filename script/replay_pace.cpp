#include "script/replay_pace.h"

#include "shell/overload.h"
#include "shell/screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace rollumo {

ReplayPace::ReplayPace(double speed, Clock clock, Nanos slice)
    : speed_(speed), clock_(std::move(clock)), slice_(slice), last_(clock_()), sliceStart_(last_)
{
}

bool ReplayPace::due(const Screen& screen, std::size_t timer)
{
    wait_ = 0;
    if (speed_ == 0) return !sliceOver();
    const auto controls = screen.controls();
    const auto interval = [&]() -> std::optional<i32> {
        if (timer >= controls.size()) return std::nullopt;
        return std::visit(
            Overload{
                [](const Timer* t) { return std::optional(t->Interval); },
                [](OneOf<Shape, Label, CommandButton, OptionButton, Frame> auto*) { return std::optional<i32>(); },
            },
            controls[timer].ptr);
    }();
    // Not a timer of a loaded screen: the lifecycle turns it away at once.
    if (!interval) return true;
    // A script may set an Interval of a minute, and a slow speed stretches
    // it a million times; the period saturates at a year, which no sum
    // here overflows.
    constexpr double kLongest = 1e9 * 86'400 * 366;
    const auto period = static_cast<Nanos>(
        std::llround(std::min(static_cast<double>(timerPeriod(*interval)) / speed_, kLongest)));
    const Nanos next = last_ + period;
    const Nanos now = clock_();
    if (now < next) {
        wait_ = next - now;
        return false;
    }
    // Far behind, as after a message box: go on from now rather than race.
    last_ = now - next > TickPacer::kMaxCatchUp * period ? now : next;
    return true;
}

} // namespace rollumo
