#include "qt/shape_painter.h"

#include "qt/color_conversion.h"
#include "qt/twips.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>

namespace rollumo {

namespace {

// Hatch lines are one pixel wide, one every eight pixels, aligned to the
// window so that a moving shape slides under a still pattern.
constexpr int kHatchSpacing = 8;

std::optional<QColor> borderColor(const ShapeLook& look)
{
    switch (look.border) {
    case Border::None: return std::nullopt;
    case Border::Default: return toQColor(kWindowText);
    case Border::Colored: return toQColor(look.borderColor);
    }
    return std::nullopt;
}

std::optional<QColor> solidFill(const Shape& shape)
{
    switch (shape.look.fill) {
    case Fill::Opaque: return toQColor(shape.BackColor);
    case Fill::Solid: return toQColor(shape.look.fillColor);
    case Fill::VerticalLines:
    case Fill::None: return std::nullopt;
    }
    return std::nullopt;
}

void paintHatch(QPainter& p, const QRect& area, const QColor& color)
{
    const int phase = ((area.left() % kHatchSpacing) + kHatchSpacing) % kHatchSpacing;
    const int first = phase == 0 ? area.left() : area.left() + kHatchSpacing - phase;
    for (int x = first; x <= area.right(); x += kHatchSpacing) p.fillRect(x, area.top(), 1, area.height(), color);
}

void paintRectangle(QPainter& p, const Shape& s, const QRect& r, const std::optional<QColor>& border)
{
    const QRect inner = border ? r.adjusted(1, 1, -1, -1) : r;
    if (const auto fill = solidFill(s)) p.fillRect(inner, *fill);
    else if (s.look.fill == Fill::VerticalLines) paintHatch(p, inner, toQColor(s.look.fillColor));
    if (!border) return;
    p.fillRect(r.left(), r.top(), r.width(), 1, *border);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, *border);
    if (r.height() <= 2) return;
    p.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, *border);
    p.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, *border);
}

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

void paintCurved(QPainter& p, const Shape& s, const QRect& r, const std::optional<QColor>& border)
{
    const QRectF outerRect(r);
    const QRectF innerRect = border ? outerRect.adjusted(1, 1, -1, -1) : outerRect;
    const QPainterPath outer = outlinePath(s.look.outline, outerRect);
    const QPainterPath inner = outlinePath(s.look.outline, innerRect);
    const auto fill = solidFill(s);

    p.setRenderHint(QPainter::Antialiasing, true);
    if (border) {
        if (fill) {
            p.fillPath(outer, *border);
        } else {
            QPainterPath ring = outer;
            ring.addPath(inner);   // odd-even fill: only the ring
            p.fillPath(ring, *border);
        }
    }
    if (fill) {
        p.fillPath(inner, *fill);
    } else if (s.look.fill == Fill::VerticalLines) {
        p.save();
        p.setClipPath(inner, Qt::IntersectClip);
        paintHatch(p, r, toQColor(s.look.fillColor));
        p.restore();
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

void paintShape(QPainter& painter, const Shape& shape)
{
    if (!shape.Visible) return;
    const QRect r = pixelRect(shape);
    if (r.width() <= 0 || r.height() <= 0) return;
    const auto border = borderColor(shape.look);
    if (shape.look.outline == Outline::Rectangle) paintRectangle(painter, shape, r, border);
    else paintCurved(painter, shape, r, border);
}

} // namespace rollumo
