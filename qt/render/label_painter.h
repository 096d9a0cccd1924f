// Drawing of one label, the same on the play screen and on the menus: an
// opaque background, then the caption from the top, broken at spaces and
// cut off at the label's edges.
#pragma once

#include "shell/controls.h"

class QPainter;
class QRect;

namespace rollumo {

void paintLabel(QPainter& painter, const Label& label);
// The same label drawn into `rect` (pixels) instead of its own place.
void paintLabel(QPainter& painter, const Label& label, const QRect& rect);

} // namespace rollumo
