// The retained paint list of one container (the screen or a frame): for
// each of its shapes and labels, in layout order, the items that draw it.
// Brought in line with the controls, it returns the frame's dirty region
// (device pixels), found by comparing each control's new items with its
// last ones: a control that moved repaints its old and new rectangles, one
// drawn in a pattern fixed to the window only the strips the move uncovers
// and covers, and rectangles near each other are merged into one. Shapes
// that are no controls (overlays) take their places in the list just above
// the controls they name and are tracked the same way.
#pragma once

#include "qt/render/control_items.h"
#include "qt/render/dirty_rects.h"
#include "qt/render/overlay_shape.h"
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
    QRegion changes(std::span<const ControlRef> controls, int container, const ItemContext& context,
                    std::span<const OverlayShape> overlays = {});
    // The same as disjoint rectangles, banded as a region keeps them, valid
    // until the next call: what a frame draws, found without building a
    // region.
    std::span<const QRect> changedRects(std::span<const ControlRef> controls, int container, const ItemContext& context,
                                        std::span<const OverlayShape> overlays = {});
    // The last call's rectangles as a region.
    QRegion dirtyRegion() const { return dirty_.region(); }
    // At scale 1, unbounded, every image drawn afresh.
    QRegion changes(std::span<const ControlRef> controls, int container) { return changes(controls, container, {}); }

    struct Entry {
        std::variant<std::monostate, Shape, Label> control; // as it was last drawn
        QRect place;                                        // its logical pixels then
        QRect bounds;                                       // its items' device pixels
        std::vector<PaintItem> items;
        int alpha = 255; // an overlay's, as it was last drawn
    };
    // The list as the last call left it, in drawing order: one entry per
    // control, each overlay's after the control it lies over.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    template <class T>
    void track(Entry& entry, const T& control, const ItemContext& context, int alpha = 255);
    // Places the entries anew, for another list of controls or overlays.
    void layOut(std::size_t controls, std::span<const OverlayShape> overlays);

    std::vector<Entry> entries_;
    std::vector<std::size_t> controlSlots_; // each control's entry
    std::vector<std::size_t> overlaySlots_; // each overlay's entry
    std::vector<std::size_t> overlaysAbove_;
    qreal scale_ = 0;
    QRect bounds_;
    DirtyRects dirty_; // kept between calls: a frame costs no allocation
    std::vector<PaintItem> scratch_;
};

} // namespace rollumo
