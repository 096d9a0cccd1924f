// Where each row of an image is clear, opaque or blends, found once when
// the image is made. Laying the image then copies its opaque runs, blends
// only the others and never reads its clear pixels: a cached ball is a
// clear square around an opaque disc and a thin ring, most of it skipped.
// Two images laid in turn (a shape's border, then its fill) are laid as
// one: their source-over, except at the pixels where both blend, which are
// laid twice, the lower image's pixel then the upper's.
#pragma once

#include <QImage>

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace rollumo {

struct RunImage;

class ImageRuns {
public:
    enum class Kind : int {
        Opaque, // copied
        Blends, // laid source-over
        Twice,  // the lower image's pixels laid source-over, then these
    };
    struct Run {
        int left = 0;   // the first pixel, in the image's row
        int length = 0; // pixels
        Kind kind = Kind::Blends;
        int lower = 0; // Twice: where its lower pixels start in lower()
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
    // A Twice run's lower pixels.
    const quint32* lower(const Run& run) const { return lower_.data() + run.lower; }

    // For a stack, its two images, lower first: what a painter, which
    // knows no runs, lays in turn.
    const std::optional<std::pair<QImage, QImage>>& layers() const { return layers_; }

private:
    ImageRuns() = default;
    // Adds pixel x of the row begun last, to its last run when it extends it.
    void add(int x, quint32 pixel, const quint32* lower = nullptr);
    friend RunImage stackImages(const QImage& lower, const QImage& upper);

    std::vector<Run> runs_;
    std::vector<int> rowStarts_; // row y's runs start at rowStarts_[y]; one more entry at the end
    std::vector<quint32> lower_;
    std::optional<std::pair<QImage, QImage>> layers_;
};

// An image as a paint item lays it: its pixels, and their runs; none for a
// null image, nor for an opaque (RGB32) one, whose rows are copied whole.
struct RunImage {
    QImage image;
    std::shared_ptr<const ImageRuns> runs;
};

RunImage withRuns(QImage image);
// Two premultiplied ARGB32 images of one size, laid in turn, as one.
RunImage stackImages(const QImage& lower, const QImage& upper);

} // namespace rollumo
