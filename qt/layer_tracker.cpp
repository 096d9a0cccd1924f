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

// Equal when they draw the same pixels.
bool sameDrawing(const Shape& a, const Shape& b)
{
    if (a.Visible != b.Visible) return false;
    if (!a.Visible) return true;
    return pixelRect(a) == pixelRect(b) && a.BackColor == b.BackColor && sameLook(a.look, b.look);
}

bool sameDrawing(const Label& a, const Label& b)
{
    if (a.Visible != b.Visible) return false;
    if (!a.Visible) return true;
    return pixelRect(a) == pixelRect(b) && a.Caption == b.Caption && a.ForeColor == b.ForeColor &&
           a.BackColor == b.BackColor && sameFont(a.font, b.font) && a.align == b.align;
}

template <class T>
void addPlace(QRegion& region, const T& control)
{
    if (control.Visible) region += pixelRect(control);
}

} // namespace

QRegion LayerTracker::changes(std::span<const ControlRef> controls, int container)
{
    QRegion region;
    if (drawn_.size() != controls.size()) {
        drawn_.assign(controls.size(), std::monostate{});
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlRef& c = controls[i];
        if (c.container != container) continue;
        Drawn& was = drawn_[i];
        if (auto* const* s = std::get_if<Shape*>(&c.ptr)) {
            const Shape* old = std::get_if<Shape>(&was);
            if (old && sameDrawing(*old, **s)) continue;
            if (old) addPlace(region, *old);
            addPlace(region, **s);
            was = **s;
        } else if (auto* const* l = std::get_if<Label*>(&c.ptr)) {
            const Label* old = std::get_if<Label>(&was);
            if (old && sameDrawing(*old, **l)) continue;
            if (old) addPlace(region, *old);
            addPlace(region, **l);
            was = **l;
        }
    }
    return region;
}

} // namespace rollumo
