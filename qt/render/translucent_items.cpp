/*
 * Turns one shape into paint items at a given strength. The shape's own items are gathered in a
 * separate list; at full strength they pass on unchanged, otherwise they are laid on one image,
 * faded together and added as a single item. With a cache, the image is asked for under a key made
 * from the parts.
 */
#include "qt/render/translucent_items.h"

#include "qt/render/direct_raster.h"
#include "qt/render/image_cache.h"

#include <QByteArray>

namespace rollumo {

namespace {

template <class T>
void append(QByteArray& key, T value)
{
    // The raw bytes go in without separators, so the order and types of the appended values must
    // stay the same for keys to compare properly.
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void append(QByteArray& key, const QRect& r)
{
    for (const int v : {r.x(), r.y(), r.width(), r.height()}) append(key, v);
}

// Each premultiplied channel times alpha / 255, rounded to nearest.
void fade(QImage& image, int alpha)
{
    const auto a = static_cast<quint32>(alpha);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 p = line[x];
            quint32 out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const quint32 c = (p >> shift) & 0xff;
                // Adding 127 before dividing rounds to nearest: 200 at alpha 128 gives 25727 / 255
                // = 100. The result never exceeds 255, so no channel spills into the next, and
                // scaling alpha like the colours keeps the pixel validly premultiplied.
                out |= ((c * a + 127) / 255) << shift;
            }
            line[x] = out;
        }
    }
}

} // namespace

void appendTranslucentItems(std::vector<PaintItem>& items, const Shape& shape, const QRect& rect, int alpha,
                            const ItemContext& context)
{
    if (alpha <= 0) return;
    std::vector<PaintItem> own;
    appendItems(own, shape, rect, context);
    if (alpha >= 255 || own.empty()) {
        items.insert(items.end(), own.begin(), own.end());
        return;
    }
    QRect bounds;
    for (const PaintItem& item : own) bounds |= item.rect;
    // The parts decide the pixels: their places, colours and images (a
    // cached image keeps its key while it stays in the cache).
    QByteArray key("t");
    append(key, alpha);
    append(key, bounds.width());
    append(key, bounds.height());
    for (const PaintItem& item : own) {
        // Places count from the corner of the bounds, so a shape that only moves keeps its key:
        // parts at (100, 50) and (101, 51) are entered as (0, 0) and (1, 1).
        append(key, item.rect.translated(-bounds.topLeft()));
        append(key, item.color);
        append(key, item.image.isNull() ? qint64(0) : item.image.cacheKey());
    }
    const auto make = [&] {
        QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (auto raster = DirectRaster::of(image)) {
            for (const PaintItem& item : own) {
                const QRect at = item.rect.translated(-bounds.topLeft());
                if (item.image.isNull()) raster->fillRect(at, item.color);
                else raster->drawImage(at.topLeft(), item.image);
            }
        }
        // Faded once, after all parts are down: at alpha 128 two overlapping opaque parts end at
        // 128, where fading each first would give about 192.
        fade(image, alpha);
        return image;
    };
    // Without a cache the parts are drawn afresh each time, and so is this.
    items.push_back({bounds, 0, context.cache ? context.cache->get(key, make) : make()});
}

} // namespace rollumo
