// The images of curved shapes and labels, drawn once and reused: the same
// few looks come back frame after frame, and drawing them (antialiased
// outlines, text layout) is the dear part of a frame. Bounded by the bytes
// the images hold, dropping the least recently used.
#pragma once

#include "qt/render/image_key.h"

#include <QCache>
#include <QImage>

#include <utility>

namespace rollumo {

class ImageCache {
public:
    static constexpr qsizetype kDefaultBytes = 32 << 20;

    explicit ImageCache(qsizetype maxBytes = kDefaultBytes) : cache_(maxBytes) {}

    // The image stored under `key`, or the one `make()` draws, kept if it
    // fits the bound.
    template <class Make>
    QImage get(const ImageKey& key, Make&& make)
    {
        if (const QImage* hit = cache_.object(key)) return *hit;
        QImage image = std::forward<Make>(make)();
        if (image.sizeInBytes() <= cache_.maxCost()) cache_.insert(key, new QImage(image), image.sizeInBytes());
        return image;
    }

private:
    QCache<ImageKey, QImage> cache_;
};

} // namespace rollumo
