#include "qt/render/label_sprites.h"

#include "qt/render/device_grid.h"
#include "qt/render/label_painter.h"

#include <algorithm>

namespace rollumo {

namespace {

// More than a screen's labels and the captions they go through in a while;
// past it they are made afresh, so that a growing title or a running time
// cannot fill the memory.
constexpr std::size_t kMaxSprites = 48;

bool sameLook(const Label& a, const Label& b)
{
    return a.Caption == b.Caption && a.ForeColor == b.ForeColor && a.BackColor == b.BackColor &&
           a.align == b.align && a.font.face == b.font.face && a.font.size == b.font.size &&
           a.font.bold == b.font.bold && a.font.italic == b.font.italic;
}

} // namespace

const QImage& LabelSprites::image(const Label& label, const QRect& rect, qreal scale)
{
    auto it = std::find_if(sprites_.begin(), sprites_.end(), [&](const Sprite& s) {
        return s.size == rect.size() && s.scale == scale && sameLook(s.look, label);
    });
    if (it == sprites_.end()) {
        if (sprites_.size() >= kMaxSprites) sprites_.clear();
        QImage image(QSize(qRound(rect.width() * scale), qRound(rect.height() * scale)), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        QPainter p(&image);
        paintLabel(p, label, QRect(QPoint(0, 0), rect.size()));
        p.end();
        sprites_.push_back({label, rect.size(), scale, std::move(image)});
        it = sprites_.end() - 1;
    }
    return it->image;
}

bool LabelSprites::draw(QPainter& painter, const Label& label, const QRect& rect)
{
    const auto scale = wholePixelScale(painter, rect);
    if (!scale) return false;
    painter.drawImage(rect.topLeft(), image(label, rect, *scale));
    return true;
}

} // namespace rollumo
