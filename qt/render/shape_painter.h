// Drawing of one shape: its outline, fill and 1-pixel border, all inside
// the shape's own rectangle.
#pragma once

#include "shell/controls.h"

class QPainter;
class QRect;

namespace rollumo {

class DirectRaster;
class ShapeSprites;

// Curved shapes come from `sprites` where it can serve them; without it
// every outline is built and filled afresh.
void paintShape(QPainter& painter, const Shape& shape, ShapeSprites* sprites = nullptr);
// The same with its pixel rectangle, already known.
void paintShape(QPainter& painter, const Shape& shape, const QRect& rect, ShapeSprites* sprites);
// Straight into the raster, and true, for a rectangle, or a shape that
// `sprites` keeps; false, drawing nothing, for the others.
bool paintShape(DirectRaster& raster, const Shape& shape, const QRect& rect, ShapeSprites& sprites);

} // namespace rollumo
