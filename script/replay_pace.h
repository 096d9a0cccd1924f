// The pace of a replay's ticks: each tick of a timer comes one of its
// periods (as the windows run it) after the last tick, divided by the
// replay's speed. Speed 0 runs them as fast as they go, but gives the
// event loop a turn every slice of time. Kept by arithmetic on a host's
// clock (the windows' or the page's) that tests can make up.
#pragma once

#include "program/tick_pacer.h"
#include "script/script.h"

#include <functional>

namespace rollumo {

class ReplayPace final : public TickPace {
public:
    using Nanos = TickPacer::Nanos;
    using Clock = std::function<Nanos()>;

    // How long a replay runs lines before the windows get a turn, unless
    // the host gives its own (a page's frame has less to spare).
    static constexpr Nanos kSlice = 20'000'000;

    // The first tick is due one period after now.
    ReplayPace(double speed, Clock clock, Nanos slice = kSlice);

    bool due(const Screen& screen, std::size_t timer) override;

    // A new turn of the event loop begins.
    void beginSlice() { sliceStart_ = clock_(); }
    bool sliceOver() const { return clock_() - sliceStart_ >= slice_; }
    // After a tick that was not due: how long until it is.
    Nanos wait() const { return wait_; }

private:
    double speed_;
    Clock clock_;
    Nanos slice_;
    Nanos last_;
    Nanos sliceStart_;
    Nanos wait_ = 0;
};

} // namespace rollumo
