/*
 * Paints shapes straight onto a painter: rectangles and hatch lines as whole-pixel fills, curved
 * outlines as antialiased paths. Both curved passes take their paths from outlinePath and
 * insideBorder, so the border's inner edge and the fill's outer edge are the same curve.
 */
#include "qt/shape_passes.h"

#include "qt/shape_colors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rollumo {

namespace {

constexpr int kHatchSpacing = 8;

QPainterPath outlinePath(Outline outline, const QRectF& r)
{
    QPainterPath path;
    if (outline == Outline::Oval) {
        path.addEllipse(r);
    } else {
        // A sixth of the shorter side: 60 by 30 gives 5, and its inside of 58 by 28 about 4.7.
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

// The remainder keeps the sign of x, so 8 is added and the remainder taken again: -3 gives 5, not
// -3.
int hatchPhase(int x) { return ((x % kHatchSpacing) + kHatchSpacing) % kHatchSpacing; }

void paintHatch(QPainter& p, const QRect& area, const QColor& color)
{
    const int phase = hatchPhase(area.left());
    // The first multiple of 8 at or after the left edge: from 3 it is 8, from -3 it is 0, and 8
    // itself stays.
    const int first = phase == 0 ? area.left() : area.left() + kHatchSpacing - phase;
    for (int x = first; x <= area.right(); x += kHatchSpacing) p.fillRect(x, area.top(), 1, area.height(), color);
}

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
    if (r.height() <= 2) return;
    p.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, *border);
    p.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, *border);
}

void paintCurvedBorder(QPainter& p, const Shape& s, const QRect& r)
{
    const auto border = borderColor(s.look);
    if (!border) return;
    QPainterPath outer = outlinePath(s.look.outline, QRectF(r));
    // Under a fill the whole outline is painted, since two half-covered edges meeting there would
    // let a quarter of the background through.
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
        // Intersecting keeps a clip the painter already had, and the restore below brings it back.
        p.setClipPath(inner, Qt::IntersectClip);
        paintHatch(p, r, toQColor(s.look.fillColor));
        p.restore();
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace rollumo
