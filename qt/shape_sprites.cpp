/*
 * Paints the border and the fill of a curved shape into two images on first use and lays those
 * images down from then on. draw first turns away what a kept image could not reproduce, then
 * boils the shape down to a Key and searches the kept sprites for it. On a miss build paints the
 * layers, so everything that changes the pixels has to be part of the Key.
 */
#include "qt/shape_sprites.h"

#include "qt/color_conversion.h"
#include "qt/curved_outline.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rollumo {

namespace {

// More looks than any layout has; past it they are built afresh, so that a
// shape whose size or colour keeps changing cannot fill the memory.
constexpr std::size_t kMaxSprites = 64;

bool whole(qreal v) { return v == std::floor(v); }

QImage layer(const QSize& device, qreal scale)
{
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painting on the image and drawing it later both work in logical pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

ShapeSprites::Sprite ShapeSprites::build(const Key& key, const Shape& shape)
{
    const QRect at(0, 0, key.width, key.height);
    const QSize device(qRound(key.width * key.scale), qRound(key.height * key.scale));
    Sprite s{key, {}, {}};
    if (key.bordered) {
        s.border = layer(device, key.scale);
        QPainter p(&s.border);
        paintCurvedBorder(p, shape, at);
    }
    if (shape.look.fill != Fill::None) {
        s.fill = layer(device, key.scale);
        QPainter p(&s.fill);
        paintCurvedFill(p, shape, at);
    }
    return s;
}

bool ShapeSprites::draw(QPainter& painter, const Shape& shape, const QRect& rect)
{
    const ShapeLook& look = shape.look;
    if (look.fill == Fill::VerticalLines) return false;
    const QTransform t = painter.deviceTransform();
    // One device pixel ratio cannot express rotation, shear, mirroring or unequal axes.
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0) return false;
    const qreal scale = t.m11();
    const QPointF at = t.map(QPointF(rect.topLeft()));
    // At scale 1.5 a width of 10 gives 15 device pixels and passes; 11 gives 16.5, which no image
    // can have.
    if (!whole(at.x()) || !whole(at.y()) || !whole(rect.width() * scale) || !whole(rect.height() * scale))
        return false;

    // A colour outside the listed cases becomes 0, so shapes that differ only there share a
    // sprite.
    const Key key{look.outline,
                  look.fill,
                  look.fill == Fill::Opaque ? shape.BackColor : look.fill == Fill::Solid ? look.fillColor : 0,
                  look.border != Border::None,
                  look.border == Border::Default ? kWindowText : look.border == Border::Colored ? look.borderColor : 0,
                  rect.width(),
                  rect.height(),
                  scale};
    auto it = std::find_if(sprites_.begin(), sprites_.end(), [&](const Sprite& s) { return s.key == key; });
    if (it == sprites_.end()) {
        if (sprites_.size() >= kMaxSprites) sprites_.clear();
        sprites_.push_back(build(key, shape));
        // clear and push_back can invalidate iterators, so it is taken anew.
        it = sprites_.end() - 1;
    }
    if (!it->border.isNull()) painter.drawImage(rect.topLeft(), it->border);
    if (!it->fill.isNull()) painter.drawImage(rect.topLeft(), it->fill);
    return true;
}

} // namespace rollumo
