#include "qt/windows/frame_box.h"

#include "qt/render/color_conversion.h"
#include "qt/render/device_pixels.h"
#include "qt/render/font_mapping.h"
#include "qt/render/layer_painter.h"
#include "qt/render/pixel_lines.h"
#include "shell/screen.h"

#include <QPaintEvent>
#include <QPainter>

namespace rollumo {

namespace {
const QColor kEtchDark(0x80, 0x80, 0x80);
const QColor kEtchLight(0xFF, 0xFF, 0xFF);
constexpr int kCaptionIndent = 8; // pixels from the frame's left edge
} // namespace

FrameBox::FrameBox(Screen& screen, std::size_t controlIndex, QWidget* parent, ImageCache* images)
    : QWidget(parent), screen_(screen), index_(controlIndex), images_(images)
{
}

void FrameBox::follow(const Frame& model)
{
    const QString caption = QString::fromStdString(model.Caption);
    const QColor fore = toQColor(model.ForeColor), back = toQColor(model.BackColor);
    const QFont font = toQFont(model.font);
    const qreal scale = devicePixelRatio();
    const QRegion dirty = layer_.changes(screen_.controls(), static_cast<int>(index_),
                                         {scale, deviceRect(rect(), scale), images_});
    if (caption == caption_ && fore == fore_ && back == back_ && font == this->font()) {
        if (!dirty.isEmpty()) update(logicalCover(dirty, scale));
        return;
    }
    caption_ = caption;
    fore_ = fore;
    back_ = back;
    setFont(font);
    setAccessibleName(caption);
    update();
}

void FrameBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(rect(), back_);

    // The box's top edge runs through the middle of the caption line, with
    // or without a caption.
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    const int w = width(), h = height();
    // An etched line is a dark line with a light one below or right of it,
    // each one logical pixel.
    fillOutline(p, QRect(0, top, w - 1, h - top - 1), kEtchDark);
    fillRow(p, 1, top + 1, w - 3, kEtchLight);
    fillColumn(p, 1, top + 1, h - top - 3, kEtchLight);
    fillRow(p, 0, h - 1, w, kEtchLight);
    fillColumn(p, w - 1, top, h - top, kEtchLight);

    if (!caption_.isEmpty()) {
        const int textWidth = fm.horizontalAdvance(caption_);
        const QRect textRect(kCaptionIndent, 0, textWidth + 2, fm.height());
        p.fillRect(textRect, back_);
        p.setPen(fore_);
        p.drawText(textRect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption_);
    }

    const int container = static_cast<int>(index_);
    const qreal scale = devicePixelRatio();
    const QRegion dirty = layer_.changes(screen_.controls(), container, {scale, deviceRect(rect(), scale), images_});
    if (!(dirty - deviceCover(event->region(), scale)).isEmpty())
        update(logicalCover(dirty - deviceCover(event->region(), scale), scale));
    const qreal target = paintScale(p, scale);
    if (target == scale) {
        renderLayer(p, layer_, deviceCover(event->region(), scale), std::nullopt);
    } else {
        // Rendered into a device of another scale (a picture): a list of its own.
        LayerTracker list;
        list.changes(screen_.controls(), container, {target, deviceRect(rect(), target), images_});
        renderLayer(p, list, deviceCover(event->region(), target), std::nullopt);
    }
}

} // namespace rollumo
