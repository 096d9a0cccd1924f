// A shape drawn at part of its strength. Its own items (a border pass and
// a fill pass, or fills) are first laid on a clear image, then the whole
// is faded, so that where its passes overlap the shape is no darker than
// elsewhere; the result is one cached premultiplied image, blended over
// what lies below.
#pragma once

#include "qt/render/control_items.h"

namespace rollumo {

// `alpha` from 0 (nothing) to 255 (the shape as it is).
void appendTranslucentItems(std::vector<PaintItem>& items, const Shape& shape, const QRect& rect, int alpha,
                            const ItemContext& context);

} // namespace rollumo
