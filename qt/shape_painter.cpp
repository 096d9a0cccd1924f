/*
 * Draws one shape on a painter, choosing the way by its outline. The shorter paintShape works out
 * the pixel rectangle and hands over to the other, which drops hidden and empty shapes. Rectangles
 * are plain fills; curved shapes come from the sprites or else from the two curved passes.
 */
#include "qt/shape_painter.h"

#include "qt/curved_outline.h"
#include "qt/shape_colors.h"
#include "qt/shape_sprites.h"
#include "qt/twips.h"

#include <QPainter>

namespace rollumo {

namespace {

void paintRectangle(QPainter& p, const Shape& s, const QRect& r)
{
    const auto border = borderColor(s.look);
    const auto fill = solidFill(s);
    if (border && fill && *border == *fill) {
        p.fillRect(r, *fill);   // border and fill in one colour: one rectangle, the same pixels
        return;
    }
    const QRect inner = border ? r.adjusted(1, 1, -1, -1) : r;
    if (fill) p.fillRect(inner, *fill);
    else if (s.look.fill == Fill::VerticalLines) paintHatch(p, inner, toQColor(s.look.fillColor));
    if (!border) return;
    p.fillRect(r.left(), r.top(), r.width(), 1, *border);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, *border);
    // The top and bottom rows already cover a height of 1 or 2. At height 6 the sides fill the 4
    // rows between, so no border pixel is painted twice.
    if (r.height() <= 2) return;
    p.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, *border);
    p.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, *border);
}

} // namespace

void paintShape(QPainter& painter, const Shape& shape, ShapeSprites* sprites)
{
    paintShape(painter, shape, pixelRect(shape), sprites);
}

void paintShape(QPainter& painter, const Shape& shape, const QRect& r, ShapeSprites* sprites)
{
    if (!shape.Visible) return;
    if (r.width() <= 0 || r.height() <= 0) return;
    if (shape.look.outline == Outline::Rectangle) {
        paintRectangle(painter, shape, r);
        return;
    }
    // False means that nothing was drawn, so both passes can follow without doubling the
    // antialiased edges.
    if (sprites && sprites->draw(painter, shape, r)) return;
    paintCurvedBorder(painter, shape, r);
    paintCurvedFill(painter, shape, r);
}

} // namespace rollumo
