#include "qt/render/layer_painter.h"

#include "qt/render/direct_raster.h"
#include "qt/render/label_painter.h"
#include "qt/render/label_sprites.h"
#include "qt/render/shape_painter.h"
#include "qt/render/twips.h"

#include <QPainter>
#include <QRegion>

#include <optional>
#include <vector>

namespace rollumo {

namespace {

// A shown control that meets the area, with the pixels it covers.
struct Item {
    const ControlRef* control;
    QRect place;
};

void paintItem(QPainter& painter, const Item& item, const LayerOptions& options)
{
    if (auto* const* s = std::get_if<Shape*>(&item.control->ptr)) {
        paintShape(painter, **s, item.place, options.shapes);
    } else if (auto* const* l = std::get_if<Label*>(&item.control->ptr)) {
        if (!(options.labels && !item.place.isEmpty() && options.labels->draw(painter, **l, item.place)))
            paintLabel(painter, **l, item.place);
    }
}

// Straight into the raster, and true, where it can be; false, drawing
// nothing, where the painter must draw.
bool paintItem(DirectRaster& raster, const Item& item, const LayerOptions& options)
{
    if (auto* const* s = std::get_if<Shape*>(&item.control->ptr))
        return options.shapes && paintShape(raster, **s, item.place, *options.shapes);
    if (auto* const* l = std::get_if<Label*>(&item.control->ptr)) {
        if (!options.labels || item.place.isEmpty()) return false;
        raster.drawImage(item.place.topLeft(), options.labels->image(**l, item.place, raster.scale()));
        return true;
    }
    return true;
}

bool shown(const ControlRef& c)
{
    if (auto* const* s = std::get_if<Shape*>(&c.ptr)) return (*s)->Visible;
    if (auto* const* l = std::get_if<Label*>(&c.ptr)) return (*l)->Visible;
    return false;
}

} // namespace

QRect layerRect(const ControlRef& control)
{
    if (auto* const* s = std::get_if<Shape*>(&control.ptr)) return pixelRect(**s);
    if (auto* const* l = std::get_if<Label*>(&control.ptr)) return pixelRect(**l);
    return {};
}

namespace {

// The painter for what cannot be written straight into the image: the
// caller's, or one made on first use, clipped to the area.
class PainterSource {
public:
    explicit PainterSource(QPainter& painter) : painter_(&painter) {}
    PainterSource(QImage& image, const QRegion& area) : image_(&image), area_(&area) {}

    QPainter& get()
    {
        if (!painter_) {
            own_.emplace(image_);
            own_->setClipRegion(*area_);
            painter_ = &*own_;
        }
        return *painter_;
    }

private:
    QPainter* painter_ = nullptr;
    QImage* image_ = nullptr;
    const QRegion* area_ = nullptr;
    std::optional<QPainter> own_;
};

void paintLayer(PainterSource& painter, std::optional<DirectRaster> raster, std::span<const ControlRef> controls,
                int container, const QRegion& area, const LayerOptions& options)
{
    // Kept between paints: a frame's list costs no allocation.
    static thread_local std::vector<Item> items;
    items.clear();
    const QRect bounds = area.boundingRect();
    for (const ControlRef& c : controls) {
        if (c.container != container || !shown(c)) continue;
        const QRect place = layerRect(c);
        if (place.intersects(bounds) && area.intersects(place)) items.push_back({&c, place});
    }
    // A single rectangle is the painter's own clip already, where it paints
    // for a paint event.
    const bool clipEach = area.rectCount() > 1;
    bool clipped = false;
    for (const QRect& r : area) {
        bool clippedHere = false;
        const auto clip = [&] {
            if (!clipEach || clippedHere) return;
            painter.get().setClipRect(r);
            clipped = clippedHere = true;
        };
        if (raster) {
            raster->setClip(r);
            if (options.background) raster->fillRect(r, *options.background);
        } else {
            clip();
            if (options.background) painter.get().fillRect(r, *options.background);
        }
        for (const Item& item : items) {
            if (!item.place.intersects(r)) continue;
            if (raster && paintItem(*raster, item, options)) continue;
            clip();
            paintItem(painter.get(), item, options);
        }
    }
    if (clipped) painter.get().setClipping(false);
}

} // namespace

void paintLayer(QPainter& painter, std::span<const ControlRef> controls, int container, const QRegion& area,
                const LayerOptions& options)
{
    PainterSource source(painter);
    paintLayer(source, options.direct ? DirectRaster::of(painter) : std::nullopt, controls, container, area,
               options);
}

void paintLayer(QImage& image, std::span<const ControlRef> controls, int container, const QRegion& area,
                const LayerOptions& options)
{
    PainterSource source(image, area);
    paintLayer(source, options.direct ? DirectRaster::of(image) : std::nullopt, controls, container, area, options);
}

} // namespace rollumo
