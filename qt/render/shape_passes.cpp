/*
 * Builds the path of an oval or rounded rectangle and fills it antialiased, once for the border
 * and once for the inside. Both passes leave antialiasing switched off, whatever it was before.
 */
#include "qt/render/shape_passes.h"

#include "qt/render/shape_colors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rollumo {

namespace {

QPainterPath outlinePath(Outline outline, const QRectF& r)
{
    QPainterPath path;
    if (outline == Outline::Oval) {
        path.addEllipse(r);
    } else {
        // A sixth of the shorter side: 30 by 12 pixels gives corners of radius 2.
        const qreal radius = std::min(r.width(), r.height()) / 6;
        path.addRoundedRect(r, radius, radius);
    }
    return path;
}

} // namespace

void paintCurvedBorder(QPainter& p, const Shape& s, const QRectF& outer, const QRectF& inner)
{
    const auto border = borderColor(s.look);
    if (!border) return;
    QPainterPath path = outlinePath(s.look.outline, outer);
    if (!solidFill(s)) path.addPath(outlinePath(s.look.outline, inner)); // odd-even fill: only the ring
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(path, *border);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void paintCurvedFill(QPainter& p, const Shape& s, const QRectF& inner, std::span<const QRect> hatch)
{
    const QPainterPath path = outlinePath(s.look.outline, inner);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (const auto fill = solidFill(s)) {
        p.fillPath(path, *fill);
    } else if (s.look.fill == Fill::VerticalLines) {
        // The columns run straight through the inner rectangle, and the clip path cuts them to the
        // curve; restore() lifts it again. With Fill::None neither branch runs and the inside
        // stays as it was.
        p.save();
        p.setClipPath(path, Qt::IntersectClip);
        const QColor color = toQColor(s.look.fillColor);
        for (const QRect& column : hatch) p.fillRect(column, color);
        p.restore();
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace rollumo
