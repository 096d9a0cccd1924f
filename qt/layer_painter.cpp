/*
 * Sorts controls by the pointer type they hold, shape or label, to measure or paint them; other
 * kinds yield an empty rectangle or are passed over.
 */
#include "qt/layer_painter.h"

#include "qt/label_painter.h"
#include "qt/shape_painter.h"
#include "qt/twips.h"

#include <QPainter>
#include <QRegion>

namespace rollumo {

// Visible is not consulted, so a hidden shape or label still gives its rectangle.
QRect layerRect(const ControlRef& control)
{
    if (auto* const* s = std::get_if<Shape*>(&control.ptr)) return pixelRect(**s);
    if (auto* const* l = std::get_if<Label*>(&control.ptr)) return pixelRect(**l);
    return {};
}

void paintLayer(QPainter& painter, std::span<const ControlRef> controls, int container, const QRegion& area,
                ShapeSprites* sprites)
{
    for (const ControlRef& c : controls) {
        if (c.container != container) continue;
        if (auto* const* s = std::get_if<Shape*>(&c.ptr)) {
            // The area only decides whether the shape is painted; it is not passed on, so cutting
            // the drawing to it is left to the painter's clip.
            if ((*s)->Visible && area.intersects(pixelRect(**s))) paintShape(painter, **s, sprites);
        } else if (auto* const* l = std::get_if<Label*>(&c.ptr)) {
            if ((*l)->Visible && area.intersects(pixelRect(**l))) paintLabel(painter, **l);
        }
    }
}

} // namespace rollumo
