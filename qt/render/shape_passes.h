// The outlines of a shape. A rectangle is opaque fills only. An oval or a
// rounded rectangle is antialiased, in two passes that each paint one
// colour over what lies below: the border, then the fill; each pass is
// cached as an image of its own, laid in turn.
#pragma once

#include "qt/render/shape_colors.h"
#include "shell/controls.h"

#include <QRect>

#include <span>

class QPainter;

namespace rollumo {

// The 1-pixel border: the whole outline when the shape is filled (the fill
// covers its inside next), else only the ring. `outer` and `inner` are the
// shape's rectangle and the inside of its border. Nothing without a border.
void paintCurvedBorder(QPainter& painter, const Shape& shape, const QRectF& outer, const QRectF& inner);
// The inside of the border (the whole outline without one), in the solid
// fill colour, or the hatch's columns cut to the outline.
void paintCurvedFill(QPainter& painter, const Shape& shape, const QRectF& inner, std::span<const QRect> hatch);

// Hatch lines are one pixel wide, one every eight pixels, aligned to the
// window so that a moving shape slides under a still pattern.
inline constexpr int kHatchSpacing = 8;

// Where a hatch's pattern stands at x: 0 on a line.
inline int hatchPhase(int x) { return ((x % kHatchSpacing) + kHatchSpacing) % kHatchSpacing; }

// The rectangles are drawn with fills alone, on anything that has
// fillRect(x, y, w, h, colour).
template <class Target>
void paintHatch(Target& p, const QRect& area, const QColor& color)
{
    const int phase = hatchPhase(area.left());
    const int first = phase == 0 ? area.left() : area.left() + kHatchSpacing - phase;
    for (int x = first; x <= area.right(); x += kHatchSpacing) p.fillRect(x, area.top(), 1, area.height(), color);
}

// A rectangle's fill (solid, or the vertical hatch), then its 1-pixel border.
template <class Target>
void paintRectangle(Target& p, const Shape& s, const QRect& r)
{
    const auto border = borderColor(s.look);
    const auto fill = solidFill(s);
    if (border && fill && *border == *fill) {
        p.fillRect(r, *fill); // border and fill in one colour: one rectangle, the same pixels
        return;
    }
    const QRect inner = border ? r.adjusted(1, 1, -1, -1) : r;
    if (fill) p.fillRect(inner, *fill);
    else if (s.look.fill == Fill::VerticalLines) paintHatch(p, inner, toQColor(s.look.fillColor));
    if (!border) return;
    p.fillRect(r.left(), r.top(), r.width(), 1, *border);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, *border);
    if (r.height() <= 2) return;
    p.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, *border);
    p.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, *border);
}

} // namespace rollumo
