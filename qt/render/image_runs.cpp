#include "qt/render/image_runs.h"

namespace rollumo {

ImageRuns::ImageRuns(const QImage& image)
{
    rowStarts_.reserve(static_cast<std::size_t>(image.height()) + 1);
    for (int y = 0; y < image.height(); ++y) {
        rowStarts_.push_back(static_cast<int>(runs_.size()));
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        const std::size_t rowFirst = runs_.size();
        for (int x = 0; x < image.width(); ++x) {
            const quint32 p = line[x];
            if (p == 0) continue;
            const bool opaque = p >= 0xff000000u;
            if (runs_.size() > rowFirst) {
                Run& last = runs_.back();
                if (last.opaque == opaque && last.left + last.length == x) {
                    ++last.length;
                    continue;
                }
            }
            runs_.push_back({x, 1, opaque});
        }
    }
    rowStarts_.push_back(static_cast<int>(runs_.size()));
}

RunImage withRuns(QImage image)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32) return {std::move(image), nullptr};
    auto runs = std::make_shared<const ImageRuns>(image);
    return {std::move(image), std::move(runs)};
}

} // namespace rollumo
