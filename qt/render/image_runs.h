// Where each row of an image is clear, opaque or blends, found once when
// the image is made. Laying the image then copies its opaque runs, blends
// only the others and never reads its clear pixels: a cached ball is a
// clear square around an opaque disc or a thin ring, most of it skipped.
#pragma once

#include <QImage>

#include <memory>
#include <span>
#include <vector>

namespace rollumo {

class ImageRuns {
public:
    struct Run {
        int left = 0;   // the first pixel, in the image's row
        int length = 0; // pixels
        bool opaque = false;
    };

    // For a premultiplied ARGB32 image. A pixel is clear only when all its
    // bits are: any other pixel below full alpha blends.
    explicit ImageRuns(const QImage& image);

    // Row y's runs that are not clear, left to right, none touching
    // another of its kind.
    std::span<const Run> row(int y) const
    {
        const auto first = static_cast<std::size_t>(rowStarts_[static_cast<std::size_t>(y)]);
        const auto last = static_cast<std::size_t>(rowStarts_[static_cast<std::size_t>(y) + 1]);
        return std::span<const Run>(runs_).subspan(first, last - first);
    }

private:
    std::vector<Run> runs_;
    std::vector<int> rowStarts_; // row y's runs start at rowStarts_[y]; one more entry at the end
};

// An image as a paint item lays it: its pixels, and their runs; none for a
// null image, nor for an opaque (RGB32) one, whose rows are copied whole.
struct RunImage {
    QImage image;
    std::shared_ptr<const ImageRuns> runs;
};

RunImage withRuns(QImage image);

} // namespace rollumo
