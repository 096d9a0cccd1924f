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
        const qreal radius = std::min(r.width(), r.height()) / 6;
        path.addRoundedRect(r, radius, radius);
    }
    return path;
}

QRectF insideBorder(const Shape& s, const QRect& r)
{
    const QRectF outer(r);
    return borderColor(s.look) ? outer.adjusted(1, 1, -1, -1) : outer;
}

} // namespace

void paintCurvedBorder(QPainter& p, const Shape& s, const QRect& r)
{
    const auto border = borderColor(s.look);
    if (!border) return;
    QPainterPath outer = outlinePath(s.look.outline, QRectF(r));
    if (!solidFill(s)) outer.addPath(outlinePath(s.look.outline, insideBorder(s, r)));   // odd-even fill: only the ring
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(outer, *border);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void paintCurvedFill(QPainter& p, const Shape& s, const QRect& r)
{
    const QPainterPath inner = outlinePath(s.look.outline, insideBorder(s, r));
    p.setRenderHint(QPainter::Antialiasing, true);
    if (const auto fill = solidFill(s)) {
        p.fillPath(inner, *fill);
    } else if (s.look.fill == Fill::VerticalLines) {
        p.save();
        p.setClipPath(inner, Qt::IntersectClip);
        paintHatch(p, r, toQColor(s.look.fillColor));
        p.restore();
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace rollumo
