// The windowless controls of one container (the screen or a frame): its
// shapes and labels, bottom first, in the order of the layout.
#pragma once

#include "shell/controls.h"

#include <QColor>

#include <optional>
#include <span>

class QImage;
class QPainter;
class QRect;
class QRegion;

namespace rollumo {

class LabelSprites;
class ShapeSprites;

struct LayerOptions {
    std::optional<QColor> background;   // filled under the controls
    // Where the shapes and labels that can be kept come from; without
    // them every one is drawn afresh.
    ShapeSprites* shapes = nullptr;
    LabelSprites* labels = nullptr;
    // Fills and kept images written straight into the painter's image
    // where it allows (DirectRaster), rather than through the painter.
    bool direct = false;
};

// Draws the shapes and labels whose container is `container` (an index
// into `controls`, or -1 for the screen), in the container's own pixel
// coordinates, where they meet `area`. An area of several rectangles is
// painted one rectangle at a time, each under a clip of its own that
// replaces the painter's, so that Qt fills and blends on its fast paths; a
// single rectangle is left to the painter's clip, as a paint event's is.
void paintLayer(QPainter& painter, std::span<const ControlRef> controls, int container, const QRegion& area,
                const LayerOptions& options = {});
// The same into an image, such as a window's backing store: a painter is
// made, clipped to the area, only for what cannot be written straight in.
void paintLayer(QImage& image, std::span<const ControlRef> controls, int container, const QRegion& area,
                const LayerOptions& options = {});

// The pixel rectangle a windowless control covers in its container, or an
// empty one for other controls.
QRect layerRect(const ControlRef& control);

} // namespace rollumo
