// The retained paint list of one container (the screen or a frame): for
// each of its shapes and labels, in layout order, the items that draw it.
// Brought in line with the controls, it returns the frame's dirty region
// (device pixels), found by comparing each control's new items with its
// last ones: a control that moved repaints its old and new rectangles, one
// drawn in a pattern fixed to the window only the strips the move uncovers
// and covers, and rectangles near each other are merged into one.
#pragma once

#include "qt/render/control_items.h"
#include "qt/render/paint_item.h"
#include "shell/controls.h"

#include <QRect>
#include <QRegion>

#include <span>
#include <variant>
#include <vector>

namespace rollumo {

class LayerTracker {
public:
    // The dirty region since the last call, old rectangles and new ones;
    // every visible control on the first call, and after the scale or the
    // bounds changed.
    QRegion changes(std::span<const ControlRef> controls, int container, const ItemContext& context);
    // At scale 1, unbounded, every image drawn afresh.
    QRegion changes(std::span<const ControlRef> controls, int container) { return changes(controls, container, {}); }

    struct Entry {
        std::variant<std::monostate, Shape, Label> control; // as it was last drawn
        QRect place;                                        // its logical pixels then
        QRect bounds;                                       // its items' device pixels
        std::vector<PaintItem> items;
    };
    // The list as the last call left it, one entry per control.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    template <class T>
    void track(Entry& entry, const T& control, const ItemContext& context);

    std::vector<Entry> entries_;
    qreal scale_ = 0;
    QRect bounds_;
    std::vector<QRect> dirty_; // kept between calls: a frame costs no allocation
    std::vector<PaintItem> scratch_;
};

} // namespace rollumo
