// Drawing of one shape directly, as it lies. A rectangle is opaque fills
// only. An oval or rounded rectangle is antialiased, in two passes that
// each paint one colour over what lies below: the border, then the fill.
// A shape drawn directly runs them all; a sprite keeps what they paint.
#pragma once

#include "shell/controls.h"

class QColor;
class QPainter;
class QRect;

namespace rollumo {

// A rectangle's fill (solid, or the vertical hatch), then its 1-pixel border.
void paintRectangle(QPainter& painter, const Shape& shape, const QRect& rect);

// The 1-pixel border: the whole outline when the shape is filled (the fill
// covers its inside next), else only the ring. Nothing without a border.
void paintCurvedBorder(QPainter& painter, const Shape& shape, const QRect& rect);
// The inside of the border (the whole outline without one), in the solid
// fill colour or the vertical hatch.
void paintCurvedFill(QPainter& painter, const Shape& shape, const QRect& rect);

// Hatch lines are one pixel wide, one every eight pixels, aligned to the
// window so that a moving shape slides under a still pattern.
void paintHatch(QPainter& painter, const QRect& area, const QColor& color);
// Where a hatch's pattern stands at x: 0 on a line.
int hatchPhase(int x);

} // namespace rollumo
