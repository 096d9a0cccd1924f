/*
 * Paints a shape once into clear images and from then on lays those images on the window. draw
 * turns away looks that kept refuses and places off the device pixel grid, then asks layers for
 * the images. layers searches sprites_ for an equal Key and has build paint a new entry when there
 * is none. The pointers it returns lead into sprites_, so they hold only until a later call adds
 * an entry.
 */
#include "qt/render/shape_sprites.h"

#include "qt/render/color_conversion.h"
#include "qt/render/device_grid.h"
#include "qt/render/shape_passes.h"

#include <QPainter>

#include <algorithm>

namespace rollumo {

namespace {

// More looks than any layout has; past it they are built afresh, so that a
// shape whose size or colour keeps changing cannot fill the memory.
constexpr std::size_t kMaxSprites = 64;

QImage layer(const QSize& device, qreal scale)
{
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, and whatever the passes leave untouched must stay
    // clear.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

bool ShapeSprites::kept(const ShapeLook& look)
{
    if (look.outline == Outline::Rectangle) return look.fill == Fill::VerticalLines;
    return look.fill != Fill::VerticalLines;
}

ShapeSprites::Sprite ShapeSprites::build(const Key& key, const Shape& shape)
{
    const QSize device(qRound(key.width * key.scale), qRound(key.height * key.scale));
    Sprite s{key, {}, {}};
    if (key.outline == Outline::Rectangle) {
        // Drawn where a rectangle of this phase lies, shifted to the corner.
        s.fill = layer(device, key.scale);
        QPainter p(&s.fill);
        // With phase 3 the rectangle is painted from x = 3, so the first hatch line falls at x =
        // 8; the shift by -3 puts it in column 5 of the image, as far from the left edge as in the
        // window.
        p.translate(-key.phase, 0);
        paintRectangle(p, shape, QRect(key.phase, 0, key.width, key.height));
        return s;
    }
    const QRect at(0, 0, key.width, key.height);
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

std::optional<ShapeSprites::Layers> ShapeSprites::layers(const Shape& shape, const QRect& rect, qreal scale)
{
    const ShapeLook& look = shape.look;
    if (!kept(look)) return std::nullopt;
    const Key key{look.outline,
                  look.fill,
                  look.fill == Fill::Opaque ? shape.BackColor : look.fill == Fill::Solid ? look.fillColor : 0,
                  look.border != Border::None,
                  look.border == Border::Default ? kWindowText : look.border == Border::Colored ? look.borderColor : 0,
                  rect.width(),
                  rect.height(),
                  scale,
                  look.fill == Fill::VerticalLines ? hatchPhase(rect.left()) : 0};
    auto it = std::find_if(sprites_.begin(), sprites_.end(), [&](const Sprite& s) { return s.key == key; });
    if (it == sprites_.end()) {
        // Emptied before the new sprite goes in, so that the one about to be returned survives:
        // the 65th look leaves a list of one.
        if (sprites_.size() >= kMaxSprites) sprites_.clear();
        sprites_.push_back(build(key, shape));
        // push_back may have moved the whole list, so the iterator is taken again.
        it = sprites_.end() - 1;
    }
    return Layers{it->border.isNull() ? nullptr : &it->border, it->fill.isNull() ? nullptr : &it->fill};
}

bool ShapeSprites::draw(QPainter& painter, const Shape& shape, const QRect& rect)
{
    if (!kept(shape.look)) return false;
    const auto scale = wholePixelScale(painter, rect);
    if (!scale) return false;
    const auto l = layers(shape, rect, *scale);
    if (l->border) painter.drawImage(rect.topLeft(), *l->border);
    if (l->fill) painter.drawImage(rect.topLeft(), *l->fill);
    return true;
}

} // namespace rollumo
