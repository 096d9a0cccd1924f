#include "qt/render/dirty_rects.h"

#include <algorithm>

namespace rollumo {

namespace {

// QRect's own | and & are calls into Qt; these run for every pair of a
// frame's rectangles. All rectangles here are valid (not empty).
inline QRect around(const QRect& a, const QRect& b)
{
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

inline qint64 area(const QRect& r) { return qint64(r.width()) * r.height(); }

// The pixels two rectangles share.
inline qint64 common(const QRect& a, const QRect& b)
{
    const int w = std::min(a.right(), b.right()) - std::max(a.left(), b.left()) + 1;
    const int h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return w > 0 && h > 0 ? qint64(w) * h : 0;
}

// The pixels a rectangle around both adds to the two.
inline qint64 slack(const QRect& a, const QRect& b) { return area(around(a, b)) - area(a) - area(b) + common(a, b); }

void mergeClose(std::vector<QRect>& rects, qint64 maxSlack)
{
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size();) {
            if (slack(rects[i], rects[j]) > maxSlack) {
                ++j;
                continue;
            }
            // Grown, rects[i] may now reach those it passed: look at all again.
            rects[i] = around(rects[i], rects[j]);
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

QRect DirtyRects::bounds() const
{
    QRect r;
    for (const QRect& d : rects_) r = r.isNull() ? d : around(r, d);
    return r;
}

QRegion DirtyRects::region() const
{
    QRegion region;
    if (rects_.size() == 1) region = QRegion(rects_.front());
    else if (!rects_.empty()) region.setRects(rects_.data(), static_cast<int>(rects_.size()));
    return region;
}

} // namespace rollumo
