#include "qt/launch/small_scale_paint.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace rollumo {

namespace {

constexpr const char* kOwnBackground = "rollumoScaledBackground";

// Qt would fill the widget's background unscaled before its paint event,
// over its neighbours: below 1 the filter fills it instead.
void takeBackground(QWidget* w)
{
    if (w->testAttribute(Qt::WA_OpaquePaintEvent) || w->testAttribute(Qt::WA_NoSystemBackground)) return;
    if (!w->isWindow() && !w->autoFillBackground() && !w->testAttribute(Qt::WA_StyledBackground)) return;
    w->setProperty(kOwnBackground, true);
    w->setAttribute(Qt::WA_NoSystemBackground);
}

} // namespace

bool SmallScalePaint::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish) {
        // Polished before its window exists, a widget may not know its ratio yet.
        if (std::min(w->devicePixelRatio(), qApp->devicePixelRatio()) < 1) takeBackground(w);
        return false;
    }
    if (event->type() != QEvent::Paint || drawing_ || w->devicePixelRatio() >= 1) return false;
    const QRegion region = static_cast<QPaintEvent*>(event)->region();
    const bool ownBackground = w->property(kOwnBackground).toBool();
    QPainter p(w);
    // The ratio of what is painted into: a picture may have another.
    const QPaintDevice* device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const qreal ratio = device ? device->devicePixelRatio() : 1;
    const auto fillBackground = [&] {
        if (ownBackground)
            for (const QRect& r : region) p.fillRect(r, w->palette().brush(w->backgroundRole()));
    };
    // A Qt that scales below 1 itself needs no help.
    if (ratio >= 1 || p.deviceTransform().m11() != 1 || p.deviceTransform().m22() != 1) {
        fillBackground();
        return false;
    }
    // Qt places the painter at the widget's offset in logical pixels; the
    // device has it at that offset times the ratio, on a whole pixel.
    const QPointF origin = p.deviceTransform().map(QPointF(0, 0));
    const QPointF place(std::round(origin.x() * ratio), std::round(origin.y() * ratio));
    p.setWorldTransform(QTransform::fromScale(ratio, ratio) *
                        QTransform::fromTranslate(place.x() - origin.x(), place.y() - origin.y()));
    fillBackground();
    // The widget draws itself into this painter, as into a scaled view; its
    // children come in paint events of their own. Qt counts this paint as
    // the one under way, so it is marked done while the widget draws: the
    // flag is Qt's own (no public way sets a widget's painter), and the
    // small-scale tests fail should Qt stop telling a nested paint by it.
    drawing_ = true;
    w->setAttribute(Qt::WA_WState_InPaintEvent, false);
    // render() puts the region's corner at the offset it is given.
    w->render(&p, region.boundingRect().topLeft(), region, {});
    w->setAttribute(Qt::WA_WState_InPaintEvent, true);
    drawing_ = false;
    return true;
}

} // namespace rollumo
