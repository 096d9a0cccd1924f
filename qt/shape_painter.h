// Drawing of one shape: its outline, fill and 1-pixel border, all inside
// the shape's own rectangle.
#pragma once

#include "shell/controls.h"

class QPainter;
class QRect;

namespace rollumo {

class ShapeSprites;

// Curved shapes come from `sprites` where it can serve them; without it
// every outline is built and filled afresh.
void paintShape(QPainter& painter, const Shape& shape, ShapeSprites* sprites = nullptr);
// The same with its pixel rectangle, already known.
void paintShape(QPainter& painter, const Shape& shape, const QRect& rect, ShapeSprites* sprites);

} // namespace rollumo
