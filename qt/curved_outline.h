// Drawing of an oval or rounded rectangle, antialiased, in two passes that
// each paint one colour over what lies below: the border, then the fill.
// A shape drawn directly runs both; a sprite keeps each pass's result.
#pragma once

#include "shell/controls.h"

class QColor;
class QPainter;
class QRect;

namespace rollumo {

// The 1-pixel border: the whole outline when the shape is filled (the fill
// covers its inside next), else only the ring. Nothing without a border.
void paintCurvedBorder(QPainter& painter, const Shape& shape, const QRect& rect);
// The inside of the border (the whole outline without one), in the solid
// fill colour or the vertical hatch.
void paintCurvedFill(QPainter& painter, const Shape& shape, const QRect& rect);

// Hatch lines are one pixel wide, one every eight pixels, aligned to the
// window so that a moving shape slides under a still pattern.
void paintHatch(QPainter& painter, const QRect& area, const QColor& color);

} // namespace rollumo
