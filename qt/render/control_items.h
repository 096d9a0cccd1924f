// The paint items of one shape or one label: the only way either is drawn.
// A rectangle is opaque fills (its hatch a fill per line); a curved shape is
// its border pass and its fill pass, each a cached image blended in turn; a
// label is one opaque cached image. Images hold only the part of the
// control inside the container, so a control far larger than its window
// costs what the window costs.
#pragma once

#include "qt/render/paint_item.h"
#include "shell/controls.h"

#include <QRect>

#include <vector>

namespace rollumo {

class ImageCache;

struct ItemContext {
    qreal scale = 1;             // device pixels per logical pixel
    QRect bounds;                // the container, device pixels; null: no bound
    ImageCache* cache = nullptr; // null: every image drawn afresh
};

// Appends the items of a shown shape or label whose rectangle is `rect`
// (logical pixels, in its container).
void appendItems(std::vector<PaintItem>& items, const Shape& shape, const QRect& rect, const ItemContext& context);
void appendItems(std::vector<PaintItem>& items, const Label& label, const QRect& rect, const ItemContext& context);

} // namespace rollumo
