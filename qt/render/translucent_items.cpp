#include "qt/render/translucent_items.h"

#include "qt/render/direct_raster.h"
#include "qt/render/image_cache.h"
#include "qt/render/image_key.h"

#include <array>

namespace rollumo {

namespace {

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
    // Hashed a few at a time, each hash seeded with the one before.
    std::array<qint64, 3 * 16> words{};
    std::size_t n = 0;
    size_t first = 0, second = 0x9e3779b97f4a7c15u;
    const auto hashWords = [&] {
        first = qHashBits(words.data(), n * sizeof(qint64), first);
        second = qHashBits(words.data(), n * sizeof(qint64), second);
        n = 0;
    };
    for (const PaintItem& item : own) {
        const QRect r = item.rect.translated(-bounds.topLeft());
        words[n++] = (qint64(r.x()) << 32) | quint32(r.y());
        words[n++] = (qint64(r.width()) << 32) | quint32(r.height());
        words[n++] = item.image.isNull() ? qint64(item.color) : item.image.cacheKey();
        if (n == words.size()) hashWords();
    }
    hashWords();
    ImageKey key('t');
    key.add(qint64(alpha))
        .add(qint64(bounds.width()))
        .add(qint64(bounds.height()))
        .add(qint64(own.size()))
        .add(qint64(first))
        .add(qint64(second));
    const auto make = [&] {
        QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (auto raster = DirectRaster::of(image)) {
            for (const PaintItem& item : own) {
                const QRect at = item.rect.translated(-bounds.topLeft());
                if (item.image.isNull()) raster->fillRect(at, item.color);
                else raster->drawImage(at.topLeft(), item.image, item.runs.get());
            }
        }
        fade(image, alpha);
        return image;
    };
    // Without a cache the parts are drawn afresh each time, and so is this.
    items.push_back(PaintItem::of(bounds, context.cache ? context.cache->get(key, make) : withRuns(make())));
}

} // namespace rollumo
