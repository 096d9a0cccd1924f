// What was last drawn of one container's shapes and labels, so that a tick
// repaints only the places it changed (a moving obstacle, a new caption)
// rather than the whole window.
#pragma once

#include "shell/controls.h"

#include <QRegion>

#include <span>
#include <variant>
#include <vector>

namespace rollumo {

class LayerTracker {
public:
    // The region whose drawing differs from the last call, old places and
    // new ones; every visible control on the first call.
    QRegion changes(std::span<const ControlRef> controls, int container);

private:
    using Drawn = std::variant<std::monostate, Shape, Label>;
    std::vector<Drawn> drawn_;
};

} // namespace rollumo
