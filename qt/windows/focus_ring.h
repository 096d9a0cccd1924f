// The ring round a control that has the keyboard focus: dotted, one
// logical pixel thick, in black or white, whichever stands out more from
// what lies under it. One of the two contrasts at least 4.5:1 with any
// colour, so the faces keep their own colours.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace rollumo {

// The contrast ratio of two colours by their relative luminance (as the
// web's accessibility guidelines define it): 1 for equal colours, 21 for
// black against white.
double contrastRatio(const QColor& a, const QColor& b);

QColor focusRingColor(const QColor& under);

// Dots on every other pixel of the rectangle's border pixels; only those
// inside `area` when it is given (a widget far larger than its window).
void paintFocusRing(QPainter& p, const QRect& ring, const QColor& under, const QRect& area = {});

} // namespace rollumo
