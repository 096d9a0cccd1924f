// Lines one logical pixel thick, filled as rectangles. A pen's line at 2x
// straddles device pixels and comes out thinner or shifted; a filled row
// or column of whole logical pixels scales as one whole line.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace rollumo {

inline void fillRow(QPainter& p, int x, int y, int length, const QColor& color) { p.fillRect(x, y, length, 1, color); }

inline void fillColumn(QPainter& p, int x, int y, int length, const QColor& color)
{
    p.fillRect(x, y, 1, length, color);
}

// The rectangle's own border pixels.
inline void fillOutline(QPainter& p, const QRect& r, const QColor& color)
{
    fillRow(p, r.left(), r.top(), r.width(), color);
    fillRow(p, r.left(), r.bottom(), r.width(), color);
    fillColumn(p, r.left(), r.top(), r.height(), color);
    fillColumn(p, r.right(), r.top(), r.height(), color);
}

} // namespace rollumo
