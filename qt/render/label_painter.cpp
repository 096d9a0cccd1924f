/*
 * Fills the label's rectangle, then lays the caption over it; the short form takes the rectangle
 * from the label's own place and hands it to the long one.
 */
#include "qt/render/label_painter.h"

#include "qt/render/color_conversion.h"
#include "qt/render/font_mapping.h"
#include "qt/render/twips.h"

#include <QPainter>

namespace rollumo {

void paintLabel(QPainter& painter, const Label& label) { paintLabel(painter, label, pixelRect(label)); }

void paintLabel(QPainter& painter, const Label& label, const QRect& rect)
{
    if (!label.Visible || rect.isEmpty()) return;
    painter.fillRect(rect, toQColor(label.BackColor));
    if (label.Caption.empty()) return;

    const int align = label.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.save();
    // Intersecting keeps the text within a clip the caller has already set; restore() takes off
    // this clip, the font and the pen.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(toQFont(label.font));
    painter.setPen(toQColor(label.ForeColor));
    painter.drawText(rect, align | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(label.Caption));
    painter.restore();
}

} // namespace rollumo
