#include "qt/render/control_items.h"

#include "qt/render/color_conversion.h"
#include "qt/render/device_pixels.h"
#include "qt/render/image_cache.h"
#include "qt/render/image_key.h"
#include "qt/render/label_painter.h"
#include "qt/render/shape_passes.h"

#include <QPainter>

namespace rollumo {

namespace {

// Fills given in logical pixels, stored as items in device pixels.
class FillItems {
public:
    FillItems(std::vector<PaintItem>& items, const ItemContext& context) : items_(items), context_(context) {}

    void fillRect(const QRect& logical, const QColor& color)
    {
        QRect r = deviceRect(logical, context_.scale);
        if (!context_.bounds.isNull()) r &= context_.bounds;
        if (r.isEmpty()) return;
        items_.push_back({r, color.rgba(), {}, {}});
    }
    void fillRect(int x, int y, int w, int h, const QColor& color) { fillRect(QRect(x, y, w, h), color); }

private:
    std::vector<PaintItem>& items_;
    const ItemContext& context_;
};

QImage blank(const QSize& size, QImage::Format format)
{
    QImage image(size, format);
    image.fill(format == QImage::Format_RGB32 ? QColor(Qt::black) : QColor(Qt::transparent));
    return image;
}

// An image of the part `visible` of a control at `at` (both device pixels).
// `logical` draws in logical pixels, through Qt's own device pixel ratio
// where Qt applies one (above 1), as a widget's text is drawn; otherwise
// the drawing is in device pixels.
template <class Draw>
QImage drawnImage(const QRect& at, const QRect& visible, QImage::Format format, qreal scale, bool logical, Draw&& draw)
{
    QImage image = blank(visible.size(), format);
    const QPointF offset(at.topLeft() - visible.topLeft());
    {
        const bool hidpi = logical && scale > 1;
        if (hidpi) image.setDevicePixelRatio(scale);
        QPainter p(&image);
        // A world transform, even a null one, sends text down another path.
        if (!offset.isNull()) p.translate(hidpi ? offset / scale : offset);
        if (logical && !hidpi) p.scale(scale, scale);
        draw(p);
    }
    image.setDevicePixelRatio(1); // laid in device pixels
    return image;
}

// The same from the cache when there is one.
template <class Draw>
RunImage imageOf(const ImageKey& key, const QRect& at, const QRect& visible, QImage::Format format,
                 const ItemContext& c, bool logical, Draw&& draw)
{
    const auto make = [&] { return drawnImage(at, visible, format, c.scale, logical, draw); };
    return c.cache ? c.cache->get(key, make) : withRuns(make());
}

// The most pixels a shape's image holds beyond the container.
constexpr qint64 kWholeImagePixels = 256 * 256;

QRect visiblePart(const QRect& device, const ItemContext& c) { return c.bounds.isNull() ? device : device & c.bounds; }

} // namespace

void appendItems(std::vector<PaintItem>& items, const Shape& s, const QRect& rect, const ItemContext& c)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    if (s.look.outline == Outline::Rectangle) {
        FillItems fills(items, c);
        paintRectangle(fills, s, rect);
        return;
    }
    const QRect at = deviceRect(rect, c.scale);
    QRect visible = visiblePart(at, c);
    if (visible.isEmpty()) return;
    // A small shape partly outside (a ball coming in at an edge) keeps one
    // image of all of it, cut where it is drawn, instead of a new picture
    // of each part it shows on its way in.
    if (visible != at && qint64(at.width()) * at.height() <= kWholeImagePixels) visible = at;
    const auto border = borderColor(s.look);
    // Relative to the shape's own top-left device pixel.
    const QRectF outer(QPointF(0, 0), QSizeF(at.size()));
    const QRect innerRect = border ? deviceRect(rect.adjusted(1, 1, -1, -1), c.scale) : at;
    const QRectF inner(innerRect.translated(-at.topLeft()));
    const QRect part = visible.translated(-at.topLeft());
    const ShapeLook& look = s.look;
    const auto common = [&](char kind) {
        ImageKey k(kind);
        k.add(qint64(look.outline))
            .add(qint64(look.fill))
            .add(qint64(border ? border->rgba() : 0))
            .add(outer.toRect())
            .add(inner.toRect())
            .add(part)
            .add(double(c.scale));
        return k;
    };
    // The fill first: the border's image leaves out what it covers.
    RunImage fill;
    ImageKey fillKey = common('f');
    if (look.fill != Fill::None) {
        // A hatch's columns stand where the window's pattern puts them.
        std::vector<QRect> hatch;
        ImageKey& k = fillKey;
        if (const auto fill = solidFill(s)) {
            k.add(qint64(fill->rgba()));
        } else {
            struct Columns {
                std::vector<QRect>& out;
                qreal scale;
                QPoint origin;
                void fillRect(int x, int y, int w, int h, const QColor&)
                {
                    out.push_back(deviceRect(QRect(x, y, w, h), scale).translated(-origin));
                }
            } columns{hatch, c.scale, at.topLeft()};
            paintHatch(columns, rect, QColor());
            k.add(qint64(look.fillColor)).addBytes(hatch.data(), hatch.size() * sizeof(QRect));
        }
        fill = imageOf(k, at, visible, QImage::Format_ARGB32_Premultiplied, c, false,
                       [&](QPainter& p) { paintCurvedFill(p, s, inner, hatch); });
    }
    if (border) {
        const bool solid = solidFill(s).has_value();
        ImageKey k = common('b');
        k.add(qint64(solid ? 1 : 0));
        const auto draw = [&] {
            return drawnImage(at, visible, QImage::Format_ARGB32_Premultiplied, c.scale, false,
                              [&](QPainter& p) { paintCurvedBorder(p, s, outer, inner); });
        };
        const QImage& fillImage = fill.image;
        RunImage image;
        if (solid && !fillImage.isNull()) {
            // A filled shape's border pass is its whole outline, and the
            // fill then replaces every pixel it covers opaquely: those
            // pixels of the border are left clear, which draws the same and
            // skips them. The key holds all the fill's coverage depends on.
            const auto make = [&] {
                QImage out = draw();
                for (int y = 0; y < out.height() && y < fillImage.height(); ++y) {
                    auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
                    const auto* over = reinterpret_cast<const quint32*>(fillImage.constScanLine(y));
                    for (int x = 0; x < out.width() && x < fillImage.width(); ++x)
                        if (over[x] >= 0xff000000u) line[x] = 0;
                }
                return out;
            };
            image = c.cache ? c.cache->get(k, make) : withRuns(make());
        } else {
            image = c.cache ? c.cache->get(k, draw) : withRuns(draw());
        }
        if (!fillImage.isNull() && c.cache && image.image.size() == fillImage.size()) {
            // Both passes as one item, laid once.
            ImageKey both = fillKey;
            both.add(qint64('m'));
            items.push_back(
                PaintItem::of(visible, c.cache->get(both, [&] { return stackImages(image.image, fillImage); })));
            return;
        }
        items.push_back(PaintItem::of(visible, image));
    }
    if (!fill.image.isNull()) items.push_back(PaintItem::of(visible, fill));
}

void appendItems(std::vector<PaintItem>& items, const Label& l, const QRect& rect, const ItemContext& c)
{
    if (rect.isEmpty()) return;
    const QRect at = deviceRect(rect, c.scale);
    // Cut at whole logical pixels, so that the text keeps its place on the
    // device grid.
    const QRect visible = c.bounds.isNull() ? at : deviceRect(rect & logicalCover(c.bounds, c.scale), c.scale) & at;
    if (visible.isEmpty()) return;
    ImageKey k('l');
    k.add(std::string_view(l.Caption))
        .add(qint64(l.ForeColor))
        .add(qint64(l.BackColor))
        .add(qint64(l.align))
        .add(std::string_view(l.font.face))
        .add(double(l.font.size))
        .add(qint64(l.font.bold))
        .add(qint64(l.font.italic))
        .add(qint64(rect.width()))
        .add(qint64(rect.height()))
        .add(visible.translated(-at.topLeft()))
        .add(QRect(QPoint(0, 0), at.size()))
        .add(double(c.scale));
    // A label paints its whole rectangle, background then text, so the image
    // is opaque and what lies below never shows through it.
    items.push_back(PaintItem::of(visible, imageOf(k, at, visible, QImage::Format_RGB32, c, true, [&](QPainter& p) {
                                      // The device rectangle may reach past the scaled logical one.
                                      p.fillRect(QRectF(QPointF(0, 0), QSizeF(at.size()) / c.scale),
                                                 toQColor(l.BackColor));
                                      paintLabel(p, l, QRect(QPoint(0, 0), rect.size()));
                                  })));
}

} // namespace rollumo
