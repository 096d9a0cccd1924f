// What was last drawn of one container's shapes and labels, so that a tick
// repaints only the places it changed (a moving obstacle, a new caption)
// rather than the whole window.
#pragma once

#include "shell/controls.h"

#include <QRect>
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
    struct Drawn {
        std::variant<std::monostate, Shape, Label> control;   // as it was drawn
        QRect place;   // its pixels then, when shown
    };
    std::vector<Drawn> drawn_;
    std::vector<QRect> places_;   // kept between calls: a tick's list costs no allocation
};

} // namespace rollumo
