// The one render routine: a container's paint list drawn, bottom first,
// where it meets a dirty region, into a target that is either the direct
// raster (the fast path) or a QPainter where the target needs one (paint
// events, pictures, frames).
#pragma once

#include "qt/render/layer_tracker.h"
#include "shell/controls.h"

#include <QColor>

#include <optional>
#include <span>

class QImage;
class QPainter;
class QRect;
class QRegion;

namespace rollumo {

class DirectRaster;

// Draws the list's items that meet `area` (device pixels), after filling
// the area with `background` if one is given. An area of several
// rectangles is drawn one rectangle at a time, each under a clip of its
// own, so that fills and blends stay on their fast paths.
void renderLayer(QImage& image, const LayerTracker& list, const QRegion& area, std::optional<QColor> background);
// The same over disjoint rectangles.
void renderLayer(QImage& image, const LayerTracker& list, std::span<const QRect> area,
                 std::optional<QColor> background);
// The same into the pixels a direct raster holds (on the fast path always).
void renderLayer(DirectRaster& raster, const LayerTracker& list, std::span<const QRect> area,
                 std::optional<QColor> background);
// The same through a painter, in the device pixels of its paint device,
// within the painter's own clip.
void renderLayer(QPainter& painter, const LayerTracker& list, const QRegion& area, std::optional<QColor> background);

// The device pixels per logical pixel of what a painter paints on: the
// device under any redirection (a widget rendered into an image), with
// `fallback` for a painter with no engine.
qreal paintScale(const QPainter& painter, qreal fallback);

// A full repaint: the shapes and labels of `container` (an index into
// `controls`, or -1 for the screen) and the overlays among them drawn
// afresh through the painter, at its device's pixel ratio, where they meet
// `area` (logical pixels).
void paintLayer(QPainter& painter, std::span<const ControlRef> controls, int container, const QRegion& area,
                std::span<const OverlayShape> overlays = {});

} // namespace rollumo
