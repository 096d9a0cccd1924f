// The windowless controls of one container (the screen or a frame): its
// shapes and labels, bottom first, in the order of the layout.
#pragma once

#include "shell/controls.h"

#include <span>

class QPainter;
class QRect;
class QRegion;

namespace rollumo {

class ShapeSprites;

// Draws the shapes and labels whose container is `container` (an index
// into `controls`, or -1 for the screen), in the container's own pixel
// coordinates. Those outside `area` are skipped. Curved shapes come from
// `sprites` when given.
void paintLayer(QPainter& painter, std::span<const ControlRef> controls, int container, const QRegion& area,
                ShapeSprites* sprites = nullptr);

// The pixel rectangle a windowless control covers in its container, or an
// empty one for other controls.
QRect layerRect(const ControlRef& control);

} // namespace rollumo
