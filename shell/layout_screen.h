// A screen whose controls are one plain struct, copied from the screen's
// layout at every load and discarded at every unload.
#pragma once

#include "shell/screen.h"

#include <optional>
#include <vector>

namespace rollumo {

// Layout provides: `Controls`, the struct of the screen's controls;
// `kLook`; `controls()`, the layout itself; and `directory(Controls&)`,
// the named controls in drawing (or tab) order.
template <class Layout>
class LayoutScreen : public Screen {
public:
    using Controls = typename Layout::Controls;

    const ScreenLook& look() const override { return Layout::kLook; }

    std::span<const ControlRef> layoutControls() const override
    {
        // A private copy of the layout that nothing writes, to name the controls.
        static Controls scratch = Layout::controls();
        static const std::vector<ControlRef> refs = Layout::directory(scratch);
        return refs;
    }

    // The live controls; only while loaded.
    Controls& c() { return *c_; }
    const Controls& c() const { return *c_; }

protected:
    LayoutScreen(Session& session, ScreenId id) : Screen(session, id) {}

    void create() override
    {
        c_.emplace(Layout::controls());
        live_ = Layout::directory(*c_);
    }
    void destroy() override { c_.reset(); }

private:
    std::optional<Controls> c_;
};

} // namespace rollumo
