#include "qt/layer_tracker.h"

#include "qt/twips.h"

namespace rollumo {

namespace {

bool sameLook(const ShapeLook& a, const ShapeLook& b)
{
    return a.outline == b.outline && a.fill == b.fill && a.fillColor == b.fillColor && a.border == b.border &&
           a.borderColor == b.borderColor;
}

bool sameFont(const Font& a, const Font& b)
{
    return a.face == b.face && a.size == b.size && a.bold == b.bold && a.italic == b.italic;
}

// Equal when, at the same place, they draw the same pixels.
bool sameLook(const Shape& a, const Shape& b) { return a.BackColor == b.BackColor && sameLook(a.look, b.look); }

bool sameLook(const Label& a, const Label& b)
{
    return a.Caption == b.Caption && a.ForeColor == b.ForeColor && a.BackColor == b.BackColor &&
           sameFont(a.font, b.font) && a.align == b.align;
}

// Two places to repaint are repainted as one rectangle around both when
// that adds at most this many pixels: each rectangle of a region costs Qt
// and the window system more (clipping, filling, sending) than a few
// thousand pixels do, and the pixels in between are repainted from the
// model like any others.
constexpr qint64 kMergeSlack = 4096;

qint64 area(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// The pixels a rectangle around both adds to the two.
qint64 slack(const QRect& a, const QRect& b) { return area(a | b) - area(a) - area(b) + area(a & b); }

void mergeClose(std::vector<QRect>& rects)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (slack(rects[i], rects[j]) > kMergeSlack) continue;
                rects[i] |= rects[j];
                rects.erase(rects.begin() + std::ptrdiff_t(j));
                merged = true;
                break;
            }
    }
}

template <class T>
void track(std::vector<QRect>& places, std::variant<std::monostate, Shape, Label>& drawn, QRect& place,
           const T& control)
{
    const T* old = std::get_if<T>(&drawn);
    const bool wasShown = old && old->Visible;
    if (!control.Visible) {
        if (wasShown) places.push_back(place);
        if (wasShown || !old) drawn = control;
        return;
    }
    const QRect now = pixelRect(control);
    if (wasShown && now == place && sameLook(*old, control)) return;
    if (wasShown) places.push_back(place);
    places.push_back(now);
    drawn = control;
    place = now;
}

} // namespace

QRegion LayerTracker::changes(std::span<const ControlRef> controls, int container)
{
    if (drawn_.size() != controls.size()) drawn_.assign(controls.size(), Drawn{});
    places_.clear();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlRef& c = controls[i];
        if (c.container != container) continue;
        Drawn& d = drawn_[i];
        if (auto* const* s = std::get_if<Shape*>(&c.ptr)) track(places_, d.control, d.place, **s);
        else if (auto* const* l = std::get_if<Label*>(&c.ptr)) track(places_, d.control, d.place, **l);
    }
    mergeClose(places_);
    QRegion region;
    for (const QRect& r : places_) region += r;
    return region;
}

} // namespace rollumo
