// The damage of one frame as rectangles (device pixels): gathered one by
// one as the paint list is compared, near ones merged, then cut into the
// disjoint, banded rectangles a QRegion holds, all without a region union
// per rectangle. The vectors are kept between frames, so that a frame in
// steady play allocates nothing.
#pragma once

#include <QRect>
#include <QRegion>

#include <span>
#include <utility>
#include <vector>

namespace rollumo {

class DirtyRects {
public:
    void clear() { rects_.clear(); }
    void add(const QRect& r)
    {
        if (!r.isEmpty()) rects_.push_back(r);
    }
    // The pixels of `a` outside `b`, as up to four rectangles.
    void addDifference(const QRect& a, const QRect& b);
    // Merges rectangles that a rectangle around both covers with at most
    // `maxSlack` more pixels, then cuts the union, within `clip` unless it
    // is null, into Y-X banded rectangles: sorted by top, then left; each
    // band one height; none touching another of its band; no two bands
    // alike that touch.
    void settle(qint64 maxSlack, const QRect& clip = {});

    // After settle(): the union's rectangles.
    std::span<const QRect> rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    // The rectangle around them all.
    QRect bounds() const;
    // The same as a region, built at once.
    QRegion region() const;

private:
    std::vector<QRect> rects_;
    std::vector<QRect> banded_;
    std::vector<int> edges_;
    std::vector<std::pair<int, int>> spans_, lastSpans_;
};

} // namespace rollumo
