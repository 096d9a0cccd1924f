/*
 * Draws a tracker's paint list, bottom entry first, one area rectangle at a time, through a single
 * template that asks its target only for a clip, fills and images. An image goes through the
 * direct raster if it can be had, else through a painter wrapped to work in device pixels. A full
 * repaint fills a throwaway tracker first, then draws its list the same way.
 */
#include "qt/render/layer_painter.h"

#include "qt/render/device_pixels.h"
#include "qt/render/direct_raster.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace rollumo {

namespace {

// A painter drawing in its device's pixels: the world transform undoes the
// device pixel ratio, whatever Qt makes of it (it applies none below 1),
// and keeps the painter's origin, rounded to a whole device pixel.
class PainterTarget {
public:
    explicit PainterTarget(QPainter& painter) : p_(painter)
    {
        p_.save();
        // World inverse times device transform leaves just the part Qt adds after the world
        // transform. Its inverse, set below, cancels it, so only the rounded origin remains: at
        // ratio 2 an origin at 10.25 maps to 20.5, rounds to 21, and an item at x 3 lands on
        // device pixel 24.
        const QTransform hidpi = p_.worldTransform().inverted() * p_.deviceTransform();
        const QPointF origin = p_.deviceTransform().map(QPointF(0, 0));
        p_.setWorldTransform(QTransform::fromTranslate(std::round(origin.x()), std::round(origin.y())) *
                             hidpi.inverted());
        // Read after the new transform is set, because the region comes back in the painter's
        // current coordinates, here device pixels.
        if (p_.hasClipping()) base_ = p_.clipRegion();
    }
    ~PainterTarget() { p_.restore(); }
    PainterTarget(const PainterTarget&) = delete;
    PainterTarget& operator=(const PainterTarget&) = delete;

    void setClip(const QRect& r)
    {
        // Each call replaces the clip, so the caller's own is intersected in again every time.
        if (base_) p_.setClipRegion(*base_ & r);
        else p_.setClipRect(r);
    }
    void fillRect(const QRect& r, QRgb color) { p_.fillRect(r, QColor::fromRgba(color)); }
    void drawImage(const QPoint& at, const QImage& image, const ImageRuns* runs)
    {
        if (runs && runs->layers()) {
            p_.drawImage(at, runs->layers()->first);
            p_.drawImage(at, runs->layers()->second);
        } else {
            p_.drawImage(at, image);
        }
    }

private:
    QPainter& p_;
    std::optional<QRegion> base_;
};

// QRect::intersects, inline: tested for every item in every rectangle.
inline bool meet(const QRect& a, const QRect& b)
{
    // QRect edges are inclusive: 0 to 9 does not meet a neighbour starting at 10. An empty
    // rectangle at 5 has its right edge at 4 and would pass the comparisons inside 0 to 9, hence
    // the last tests.
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom() &&
           !a.isEmpty() && !b.isEmpty();
}

template <class Target>
void render(Target& target, const LayerTracker& list, std::span<const QRect> area, std::optional<QColor> background)
{
    const std::optional<QRgb> back = background ? std::optional<QRgb>(background->rgba()) : std::nullopt;
    // The rectangles must not overlap: without a background, a translucent image would blend twice
    // where they do.
    for (const QRect& r : area) {
        target.setClip(r);
        if (back) target.fillRect(r, *back);
        for (const LayerTracker::Entry& e : list.entries()) {
            if (!meet(e.bounds, r)) continue;
            for (const PaintItem& item : e.items) {
                if (!meet(item.rect, r)) continue;
                // Items are handed over whole; the clip set above cuts them to the rectangle.
                if (item.image.isNull()) target.fillRect(item.rect, item.color);
                else target.drawImage(item.rect.topLeft(), item.image, item.runs.get());
            }
        }
    }
}

} // namespace

void renderLayer(QImage& image, const LayerTracker& list, std::span<const QRect> area, std::optional<QColor> background)
{
    if (auto raster = DirectRaster::of(image)) {
        render(*raster, list, area, background);
        return;
    }
    QPainter p(&image);
    // Declared after the painter, so it is destroyed first and restores a painter that is still
    // active.
    PainterTarget target(p);
    render(target, list, area, background);
}

void renderLayer(DirectRaster& raster, const LayerTracker& list, std::span<const QRect> area,
                 std::optional<QColor> background)
{
    render(raster, list, area, background);
}

void renderLayer(QImage& image, const LayerTracker& list, const QRegion& area, std::optional<QColor> background)
{
    renderLayer(image, list, std::span<const QRect>(area.begin(), area.end()), background);
}

void renderLayer(QPainter& painter, const LayerTracker& list, const QRegion& area, std::optional<QColor> background)
{
    PainterTarget target(painter);
    render(target, list, std::span<const QRect>(area.begin(), area.end()), background);
}

qreal paintScale(const QPainter& painter, qreal fallback)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    return device ? device->devicePixelRatio() : fallback;
}

void paintLayer(QPainter& painter, std::span<const ControlRef> controls, int container, const QRegion& area,
                std::span<const OverlayShape> overlays)
{
    const qreal scale = paintScale(painter, 1);
    LayerTracker list;
    // A new tracker has nothing to compare with, so this builds items for every visible shape and
    // label; the returned region is dropped, as the caller's area decides what is drawn.
    list.changes(controls, container, {scale, {}, nullptr}, overlays);
    renderLayer(painter, list, deviceCover(area, scale), std::nullopt);
}

} // namespace rollumo
