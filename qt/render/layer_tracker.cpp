#include "qt/render/layer_tracker.h"

#include "qt/render/color_conversion.h"
#include "qt/render/device_pixels.h"
#include "qt/render/translucent_items.h"
#include "qt/render/twips.h"
#include "shell/overload.h"

#include <algorithm>
#include <type_traits>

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

bool sameGeometry(const Geometry& a, const Geometry& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
}

// A shape whose pattern is fixed to the window and cut to its rectangle:
// one colour all over, or a hatch (aligned to the window) with no border.
// Moved a little, it changes only where its old and new rectangles differ.
bool fixedPattern(const Shape& s)
{
    if (s.look.outline != Outline::Rectangle) return false;
    switch (s.look.fill) {
    case Fill::Opaque:
    case Fill::Solid: {
        const Color fill = s.look.fill == Fill::Opaque ? s.BackColor : s.look.fillColor;
        const Color border = s.look.border == Border::Default ? kWindowText : s.look.borderColor;
        return s.look.border == Border::None || border == fill;
    }
    case Fill::VerticalLines: return s.look.border == Border::None;
    case Fill::None: return false;
    }
    return false;
}

bool fixedPattern(const Label&) { return false; }

// Two dirty rectangles are repainted as one rectangle around both when
// that adds at most this many logical pixels: each rectangle of a region
// costs Qt and the window system about what a thousand pixels cost to fill
// and send, and the pixels in between are repainted from the list like any
// others.
constexpr qint64 kMergeSlack = 1024;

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

QRect boundsOf(const std::vector<PaintItem>& items)
{
    QRect r;
    for (const PaintItem& item : items) r |= item.rect;
    return r;
}

} // namespace

template <class T>
void LayerTracker::track(Entry& e, const T& control, const ItemContext& context, int alpha)
{
    const T* old = std::get_if<T>(&e.control);
    const bool wasShown = old && old->Visible;
    if (!control.Visible) {
        if (wasShown && !e.bounds.isEmpty()) dirty_.push_back(e.bounds);
        if (wasShown || !old) {
            e.control = control;
            e.items.clear();
            e.bounds = {};
        }
        return;
    }
    const bool looksSame = wasShown && sameLook(*old, control) && e.alpha == alpha;
    // Most controls stand still: the same twips give the same pixels.
    if (looksSame && sameGeometry(*old, control)) return;
    const QRect now = pixelRect(control);
    if (looksSame && now == e.place) return;
    scratch_.clear();
    if constexpr (std::is_same_v<T, Shape>) {
        if (alpha < 255) appendTranslucentItems(scratch_, control, now, alpha, context);
        else appendItems(scratch_, control, now, context);
    } else {
        appendItems(scratch_, control, now, context);
    }
    const QRect newBounds = boundsOf(scratch_);
    // A translucent pattern shows what lies below it: moved, it changes
    // wherever it lies.
    if (looksSame && alpha == 255 && fixedPattern(control) && e.bounds.intersects(newBounds)) {
        // Only the pixels the move uncovers or covers change.
        for (const QRect& r : QRegion(e.bounds).xored(newBounds)) dirty_.push_back(r);
    } else if (!(scratch_ == e.items)) {
        if (wasShown && !e.bounds.isEmpty()) dirty_.push_back(e.bounds);
        if (!newBounds.isEmpty()) dirty_.push_back(newBounds);
    }
    e.control = control;
    e.alpha = alpha;
    e.place = now;
    e.bounds = newBounds;
    e.items.swap(scratch_);
}

void LayerTracker::layOut(std::size_t controls, std::span<const OverlayShape> overlays)
{
    // What the old list drew may be left uncovered by the new one.
    for (const Entry& e : entries_)
        if (!e.bounds.isEmpty()) dirty_.push_back(e.bounds);
    entries_.assign(controls + overlays.size(), Entry{});
    controlSlots_.resize(controls);
    overlaySlots_.resize(overlays.size());
    overlaysAbove_.resize(overlays.size());
    std::size_t next = 0;
    const auto placeOverlays = [&](std::size_t above) {
        for (std::size_t j = 0; j < overlays.size(); ++j)
            if (overlays[j].above == above || (above == controls && overlays[j].above > controls))
                overlaySlots_[j] = next++;
    };
    for (std::size_t i = 0; i < controls; ++i) {
        controlSlots_[i] = next++;
        placeOverlays(i);
    }
    placeOverlays(controls); // past the last control: on top
    for (std::size_t j = 0; j < overlays.size(); ++j) overlaysAbove_[j] = overlays[j].above;
}

QRegion LayerTracker::changes(std::span<const ControlRef> controls, int container, const ItemContext& context,
                              std::span<const OverlayShape> overlays)
{
    dirty_.clear();
    const bool sameOverlays = overlays.size() == overlaysAbove_.size() &&
                              std::equal(overlays.begin(), overlays.end(), overlaysAbove_.begin(),
                                         [](const OverlayShape& o, std::size_t above) { return o.above == above; });
    if (controlSlots_.size() != controls.size() || !sameOverlays || context.scale != scale_ ||
        context.bounds != bounds_) {
        if (context.scale != scale_ || context.bounds != bounds_) entries_.clear(); // other pixels altogether
        layOut(controls.size(), overlays);
        scale_ = context.scale;
        bounds_ = context.bounds;
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlRef& c = controls[i];
        if (c.container != container) continue;
        Entry& e = entries_[controlSlots_[i]];
        // Buttons and frames are widgets; timers are not seen.
        std::visit(Overload{[&](OneOf<Shape, Label> auto* painted) { track(e, *painted, context); },
                            [](OneOf<CommandButton, OptionButton, Frame, Timer> auto*) {}},
                   c.ptr);
    }
    for (std::size_t j = 0; j < overlays.size(); ++j)
        track(entries_[overlaySlots_[j]], overlays[j].shape, context, std::clamp(overlays[j].alpha, 0, 255));
    mergeClose(dirty_, qint64(kMergeSlack * context.scale * context.scale));
    QRegion region;
    for (const QRect& r : dirty_) region += r;
    return region;
}

} // namespace rollumo
