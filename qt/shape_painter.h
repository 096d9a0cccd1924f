// Drawing of one shape: its outline, fill and 1-pixel border, all inside
// the shape's own rectangle.
#pragma once

#include "shell/controls.h"

class QPainter;

namespace rollumo {

void paintShape(QPainter& painter, const Shape& shape);

} // namespace rollumo
