/*
 * Chooses how a shape gets drawn: from its sprites if they serve, else by plain fills for a
 * rectangle, or by a border pass and a fill pass for a curved outline. The raster form hands a
 * curved shape without sprites back to its caller.
 */
#include "qt/render/shape_painter.h"

#include "qt/render/direct_raster.h"
#include "qt/render/shape_passes.h"
#include "qt/render/shape_sprites.h"
#include "qt/render/twips.h"

#include <QPainter>

namespace rollumo {

void paintShape(QPainter& painter, const Shape& shape, ShapeSprites* sprites)
{
    paintShape(painter, shape, pixelRect(shape), sprites);
}

void paintShape(QPainter& painter, const Shape& shape, const QRect& r, ShapeSprites* sprites)
{
    if (!shape.Visible) return;
    if (r.width() <= 0 || r.height() <= 0) return;
    if (sprites && sprites->draw(painter, shape, r)) return;
    if (shape.look.outline == Outline::Rectangle) {
        paintRectangle(painter, shape, r);
        return;
    }
    // The border goes first: under a solid fill it is the whole outline, and would bury a fill
    // painted before it.
    paintCurvedBorder(painter, shape, r);
    paintCurvedFill(painter, shape, r);
}

bool paintShape(DirectRaster& raster, const Shape& shape, const QRect& r, ShapeSprites& sprites)
{
    // Nothing to draw counts as done, so the caller does not try another way.
    if (!shape.Visible || r.width() <= 0 || r.height() <= 0) return true;
    if (const auto layers = sprites.layers(shape, r, raster.scale())) {
        if (layers->border) raster.drawImage(r.topLeft(), *layers->border);
        if (layers->fill) raster.drawImage(r.topLeft(), *layers->fill);
        return true;
    }
    if (shape.look.outline != Outline::Rectangle) return false;
    paintRectangle(raster, shape, r);
    return true;
}

} // namespace rollumo
