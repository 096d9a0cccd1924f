// The images of curved shapes and labels, drawn once and reused: the same
// few looks come back frame after frame, and drawing them (antialiased
// outlines, text layout) is the dear part of a frame. Bounded by the bytes
// the images hold, dropping the least recently used.
#pragma once

#include "qt/render/image_key.h"
#include "qt/render/image_runs.h"

#include <QCache>
#include <QImage>

#include <type_traits>
#include <utility>

namespace rollumo {

class ImageCache {
public:
    static constexpr qsizetype kDefaultBytes = 32 << 20;

    explicit ImageCache(qsizetype maxBytes = kDefaultBytes) : cache_(maxBytes) {}

    // The image stored under `key`, or the one `make()` draws (a QImage,
    // or one with its runs), kept with its runs if it fits the bound.
    template <class Make>
    RunImage get(const ImageKey& key, Make&& make)
    {
        if (const RunImage* hit = cache_.object(key)) return *hit;
        RunImage made;
        if constexpr (std::is_same_v<std::invoke_result_t<Make>, RunImage>) made = std::forward<Make>(make)();
        else made = withRuns(std::forward<Make>(make)());
        qsizetype bytes = made.image.sizeInBytes();
        // A stack keeps its two images too, whatever becomes of their entries.
        if (made.runs && made.runs->layers())
            bytes += made.runs->layers()->first.sizeInBytes() + made.runs->layers()->second.sizeInBytes();
        if (bytes <= cache_.maxCost()) cache_.insert(key, new RunImage(made), bytes);
        return made;
    }

private:
    QCache<ImageKey, RunImage> cache_;
};

} // namespace rollumo
