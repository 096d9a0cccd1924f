/*
 * Paints dirty regions into a raster backing store and flushes them to the window. Requests gather
 * in one pending region, in device pixels, which the next draw takes and empties, whether it is
 * asked for directly or through an update request. A flag shared by the drawing, expose and resize
 * paths tells whether the image is complete or must be drawn whole.
 */
#include "qt/windows/frame_surface.h"

#include "qt/render/device_pixels.h"

#include <QExposeEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPaintDevice>
#include <QResizeEvent>

namespace rollumo {

FrameSurface::FrameSurface(Paint paint, Keys keys) : store_(this), paint_(std::move(paint)), keys_(std::move(keys))
{
    setSurfaceType(QSurface::RasterSurface);
    // The screen window keeps the focus and the activation; keys that
    // reach the surface all the same are handed on.
    setFlag(Qt::WindowDoesNotAcceptFocus);
}

QRegion FrameSurface::whole() const { return deviceRect(QRect(QPoint(0, 0), size()), devicePixelRatio()); }

void FrameSurface::renderLater(const QRegion& dirty)
{
    pending_ += dirty;
    requestUpdate();
}

void FrameSurface::renderNow(const QRegion& dirty)
{
    pending_ += dirty;
    if (!isExposed()) {
        // Drawn whole once shown again.
        drawnWhole_ = false;
        return;
    }
    // After a resize or a hidden spell the image is not complete, so everything is drawn;
    // otherwise just the gathered region, clipped since it may reach past the present size.
    const QRegion area = drawnWhole_ ? pending_ & whole() : whole();
    pending_ = QRegion();
    if (area.isEmpty()) return;
    // Qt takes logical pixels: the cover of the dirty device pixels.
    const QRegion logical = logicalCover(area, devicePixelRatio());
    store_.beginPaint(logical);
    // The device is valid only between beginPaint and endPaint, and the cast holds only for an
    // image.
    if (QPaintDevice* device = store_.paintDevice(); device && device->devType() == QInternal::Image)
        paint_(*static_cast<QImage*>(device), area);
    store_.endPaint();
    store_.flush(logical);
    drawnWhole_ = true;
    lastDrawn_ = area;
}

QImage FrameSurface::frame() const
{
    QPaintDevice* device = const_cast<QBackingStore&>(store_).paintDevice();
    if (!device || device->devType() != QInternal::Image) return {};
    return *static_cast<const QImage*>(device);
}

bool FrameSurface::event(QEvent* event)
{
    switch (event->type()) {
    // The empty region adds nothing: what renderLater gathered is already pending.
    case QEvent::UpdateRequest: renderNow({}); return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (keys_) keys_(event);
        return true;
    default: return QWindow::event(event);
    }
}

void FrameSurface::exposeEvent(QExposeEvent*)
{
    if (isExposed()) renderNow(whole());
    else drawnWhole_ = false;
}

void FrameSurface::resizeEvent(QResizeEvent* event)
{
    // The store takes the new size before anything is drawn into it.
    store_.resize(event->size());
    drawnWhole_ = false;
    if (isExposed()) renderNow({});
}

} // namespace rollumo
