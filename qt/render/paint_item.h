// One entry of a screen's paint list: an opaque fill, or a cached image
// laid source-over, at a rectangle in device pixels.
#pragma once

#include "qt/render/image_runs.h"

#include <QImage>
#include <QRect>
#include <QRgb>

namespace rollumo {

struct PaintItem {
    QRect rect;                            // device pixels
    QRgb color = 0;                        // the fill's colour, opaque, when there is no image
    QImage image;                          // rect's size: RGB32 (opaque) or premultiplied ARGB32
    std::shared_ptr<const ImageRuns> runs; // the image's, if it has alpha

    static PaintItem of(const QRect& rect, const RunImage& image) { return {rect, 0, image.image, image.runs}; }

    bool operator==(const PaintItem& o) const
    {
        return rect == o.rect && color == o.color && image.cacheKey() == o.image.cacheKey();
    }
};

} // namespace rollumo
