/*
 * Paints a dotted rectangle in black or white, whichever contrasts more with the colour beneath.
 * paintFocusRing gets its colour from focusRingColor, then steps over just the columns and rows
 * that the wanted area shares with the ring.
 */
#include "qt/windows/focus_ring.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rollumo {

namespace {

double relativeLuminance(const QColor& c)
{
    const auto linear = [](double channel) {
        // Undoes the sRGB encoding, since the weights below apply to linear light.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor focusRingColor(const QColor& under)
{
    const QColor black(0, 0, 0), white(0xFF, 0xFF, 0xFF);
    return contrastRatio(black, under) >= contrastRatio(white, under) ? black : white;
}

void paintFocusRing(QPainter& p, const QRect& ring, const QColor& under, const QRect& area)
{
    const QColor color = focusRingColor(under);
    const QRect part = area.isNull() ? ring : ring & area;
    if (part.isEmpty()) return;
    // The dots keep their phase from the ring's corner whatever part is drawn.
    const auto first = [](int corner, int from) { return from + ((from - corner) & 1); };
    // With the corner at 10 and the part starting at 13, the odd distance moves the first dot to
    // 14.
    for (int x = first(ring.left(), part.left()); x <= part.right(); x += 2) {
        p.fillRect(x, ring.top(), 1, 1, color);
        p.fillRect(x, ring.bottom(), 1, 1, color);
    }
    for (int y = first(ring.top(), part.top()); y <= part.bottom(); y += 2) {
        p.fillRect(ring.left(), y, 1, 1, color);
        p.fillRect(ring.right(), y, 1, 1, color);
    }
}

} // namespace rollumo
