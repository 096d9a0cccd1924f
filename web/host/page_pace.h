// The pace of a script played in the page (a replay or the demo): each
// tick of a timer comes one of its periods after the last, divided by the
// speed; far behind, as after a hidden tab, it goes on from now rather
// than race. Speed 0 runs as fast as a frame's share of time allows.
#pragma once

#include "script/script.h"
#include "web/host/tick_grid.h"

#include <functional>

namespace rollumo {

class PagePace final : public TickPace {
public:
    using Nanos = TickGrid::Nanos;
    // How long one frame may spend on a script's lines.
    static constexpr Nanos kSlice = 8'000'000;

    // `now` is the page's clock at this frame, `wall` the clock as it runs.
    PagePace(double speed, const Nanos& now, std::function<Nanos()> wall)
        : speed_(speed), now_(now), wall_(std::move(wall)), last_(now)
    {
    }

    bool due(const Screen& screen, std::size_t timer) override;

    void beginSlice() { sliceStart_ = wall_(); }
    bool sliceOver() const { return wall_() - sliceStart_ >= kSlice; }

private:
    double speed_;
    const Nanos& now_;
    std::function<Nanos()> wall_;
    Nanos last_;
    Nanos sliceStart_ = 0;
};

} // namespace rollumo
