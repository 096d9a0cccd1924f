#include "qt/render/image_runs.h"

#include "qt/render/direct_raster.h"

namespace rollumo {

void ImageRuns::add(int x, quint32 pixel, const quint32* lower)
{
    const Kind kind = lower ? Kind::Twice : pixel >= 0xff000000u ? Kind::Opaque : Kind::Blends;
    if (lower) lower_.push_back(*lower);
    if (runs_.size() > static_cast<std::size_t>(rowStarts_.back())) {
        Run& last = runs_.back();
        if (last.kind == kind && last.left + last.length == x) {
            ++last.length;
            return;
        }
    }
    runs_.push_back({x, 1, kind, lower ? static_cast<int>(lower_.size()) - 1 : 0});
}

ImageRuns::ImageRuns(const QImage& image)
{
    rowStarts_.reserve(static_cast<std::size_t>(image.height()) + 1);
    for (int y = 0; y < image.height(); ++y) {
        rowStarts_.push_back(static_cast<int>(runs_.size()));
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != 0) add(x, line[x]);
    }
    rowStarts_.push_back(static_cast<int>(runs_.size()));
}

RunImage withRuns(QImage image)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32) return {std::move(image), nullptr};
    auto runs = std::make_shared<const ImageRuns>(image);
    return {std::move(image), std::move(runs)};
}

RunImage stackImages(const QImage& lower, const QImage& upper)
{
    // Where one of the two is clear, or the upper is opaque, or the lower
    // is (the upper then blends over what is known), laying their
    // source-over draws what laying them in turn draws. Where both blend,
    // the rounding of the two blends is not that of one.
    const auto blends = [](quint32 p) { return (p >> 24) > 0 && (p >> 24) < 255; };
    QImage out = upper.copy();
    auto runs = std::shared_ptr<ImageRuns>(new ImageRuns);
    runs->rowStarts_.reserve(static_cast<std::size_t>(out.height()) + 1);
    for (int y = 0; y < out.height(); ++y) {
        runs->rowStarts_.push_back(static_cast<int>(runs->runs_.size()));
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        const auto* under = reinterpret_cast<const quint32*>(lower.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (blends(line[x]) && blends(under[x])) {
                runs->add(x, line[x], &under[x]);
                continue;
            }
            line[x] = sourceOver(under[x], line[x]);
            if (line[x] != 0) runs->add(x, line[x]);
        }
    }
    runs->rowStarts_.push_back(static_cast<int>(runs->runs_.size()));
    runs->layers_.emplace(lower, upper);
    return {std::move(out), std::move(runs)};
}

} // namespace rollumo
