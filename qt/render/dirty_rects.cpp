#include "qt/render/dirty_rects.h"

#include <algorithm>

namespace rollumo {

namespace {

qint64 area(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// The pixels a rectangle around both adds to the two.
qint64 slack(const QRect& a, const QRect& b) { return area(a | b) - area(a) - area(b) + area(a & b); }

void mergeClose(std::vector<QRect>& rects, qint64 maxSlack)
{
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size();) {
            if (slack(rects[i], rects[j]) > maxSlack) {
                ++j;
                continue;
            }
            // Grown, rects[i] may now reach those it passed: look at all again.
            rects[i] |= rects[j];
            rects[j] = rects.back();
            rects.pop_back();
            j = i + 1;
        }
}

} // namespace

void DirtyRects::addDifference(const QRect& a, const QRect& b)
{
    const QRect common = a & b;
    if (common.isEmpty()) {
        add(a);
        return;
    }
    // Above and below the common part, full width; beside it, its height.
    add(QRect(QPoint(a.left(), a.top()), QPoint(a.right(), common.top() - 1)));
    add(QRect(QPoint(a.left(), common.bottom() + 1), QPoint(a.right(), a.bottom())));
    add(QRect(QPoint(a.left(), common.top()), QPoint(common.left() - 1, common.bottom())));
    add(QRect(QPoint(common.right() + 1, common.top()), QPoint(a.right(), common.bottom())));
}

void DirtyRects::settle(qint64 maxSlack, const QRect& clip)
{
    if (!clip.isNull()) {
        std::size_t kept = 0;
        for (const QRect& r : rects_)
            if (const QRect c = r & clip; !c.isEmpty()) rects_[kept++] = c;
        rects_.resize(kept);
    }
    mergeClose(rects_, maxSlack);
    if (rects_.size() <= 1) return;
    // Bands between consecutive horizontal edges; in each, the rectangles
    // that span it give x intervals, joined where they meet.
    edges_.clear();
    for (const QRect& r : rects_) {
        edges_.push_back(r.top());
        edges_.push_back(r.bottom() + 1);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    banded_.clear();
    lastSpans_.clear();
    int lastBottom = 0; // exclusive
    std::size_t lastBand = 0;
    for (std::size_t e = 0; e + 1 < edges_.size(); ++e) {
        const int top = edges_[e], bottom = edges_[e + 1];
        spans_.clear();
        for (const QRect& r : rects_)
            if (r.top() <= top && r.bottom() + 1 >= bottom) spans_.emplace_back(r.left(), r.right() + 1);
        std::sort(spans_.begin(), spans_.end());
        std::size_t n = 0;
        for (const auto& s : spans_) {
            if (n > 0 && s.first <= spans_[n - 1].second)
                spans_[n - 1].second = std::max(spans_[n - 1].second, s.second);
            else spans_[n++] = s;
        }
        spans_.resize(n);
        if (spans_.empty()) {
            lastSpans_.clear();
            continue;
        }
        if (lastBottom == top && spans_ == lastSpans_) {
            // The band below the last one, alike: the last one grows.
            for (std::size_t i = lastBand; i < banded_.size(); ++i) banded_[i].setBottom(bottom - 1);
        } else {
            lastBand = banded_.size();
            for (const auto& [left, right] : spans_)
                banded_.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
            lastSpans_.swap(spans_);
        }
        lastBottom = bottom;
    }
    rects_.swap(banded_);
}

QRegion DirtyRects::region() const
{
    QRegion region;
    if (rects_.size() == 1) region = QRegion(rects_.front());
    else if (!rects_.empty()) region.setRects(rects_.data(), static_cast<int>(rects_.size()));
    return region;
}

} // namespace rollumo
