// Whether a painter lays a rectangle on whole device pixels at one plain
// scale, so that an image made for it once can be laid there as it is.
#pragma once

#include <QPainter>

#include <cmath>
#include <optional>

namespace rollumo {

// The device pixels per logical pixel, or nothing when the painter turns,
// shears or stretches unevenly, or `rect` would fall between pixels.
inline std::optional<qreal> wholePixelScale(const QPainter& painter, const QRect& rect)
{
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0) return std::nullopt;
    const qreal scale = t.m11();
    const QPointF at = t.map(QPointF(rect.topLeft()));
    const auto whole = [](qreal v) { return v == std::floor(v); };
    if (!whole(at.x()) || !whole(at.y()) || !whole(rect.width() * scale) || !whole(rect.height() * scale))
        return std::nullopt;
    return scale;
}

} // namespace rollumo
