// A shape that is no control of the screen but is drawn among its controls,
// half seen: a ghost of another game's ball. It lies just above one control
// and below the next, its pixels laid at `alpha` of their strength over
// whatever is drawn below it.
#pragma once

#include "shell/controls.h"

#include <cstddef>

namespace rollumo {

struct OverlayShape {
    std::size_t above = 0; // the index of the control it is drawn over
    Shape shape;           // Visible false: not drawn, its place kept in the list
    int alpha = 255;       // 0 to 255
};

} // namespace rollumo
