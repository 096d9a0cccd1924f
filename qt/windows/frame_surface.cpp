#include "qt/windows/frame_surface.h"

#include "qt/render/device_pixels.h"
#include "qt/render/direct_raster.h"
#include "qt/render/layer_painter.h"
#include "qt/windows/on_wayland.h"
#include "qt/x11/window_image_put.h"

#include <QExposeEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPaintDevice>
#include <QResizeEvent>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace rollumo {

FrameSurface::FrameSurface(const LayerTracker& list, QColor background, Keys keys)
    : list_(list), background_(background), keys_(std::move(keys)), paced_(onWayland())
{
    setSurfaceType(QSurface::RasterSurface);
    // The screen window keeps the focus and the activation; keys that
    // reach the surface all the same are handed on.
    setFlag(Qt::WindowDoesNotAcceptFocus);
}

FrameSurface::~FrameSurface()
{
    if (watched_) watched_->removeEventFilter(this);
}

QRect FrameSurface::whole() const { return deviceRect(QRect(QPoint(0, 0), size()), devicePixelRatio()); }

QRegion FrameSurface::lastDrawn() const
{
    QRegion region;
    region.setRects(lastDrawn_.data(), static_cast<int>(lastDrawn_.size()));
    return region;
}

void FrameSurface::add(std::span<const QRect> dirty)
{
    const bool fresh = pending_.empty();
    for (const QRect& r : dirty) pending_.add(r);
    // A frame's rectangles come disjoint and banded; those of frames that
    // wait are kept as one union, so that waiting adds no rectangles.
    if (!fresh || dirty.size() <= 1 || !whole().contains(pending_.bounds())) pending_.settle(0, whole());
}

void FrameSurface::watchParent()
{
    QWindow* now = paced_ ? parent() : nullptr;
    if (now == watched_) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = now;
    if (watched_) watched_->installEventFilter(this);
}

bool FrameSurface::shown() const
{
    if (isExposed()) return true;
    // Qt 6.4 may never send a Wayland child surface an expose event of its
    // own (under a headless Weston it does not); the surface is shown
    // with its parent.
    return paced_ && isVisible() && parent() && parent()->isExposed();
}

void FrameSurface::renderLater(std::span<const QRect> dirty)
{
    add(dirty);
    watchParent();
    requestUpdate();
}

void FrameSurface::renderNow(std::span<const QRect> dirty)
{
    add(dirty);
    // A frame still out: this one goes at its callback.
    if (frameOut_) return;
    draw();
}

void FrameSurface::letGo(std::function<void()> gone)
{
    lettingGo_ = true;
    pending_.clear();
    gone_ = std::move(gone);
    if (!frameOut_) tellGone();
}

void FrameSurface::tellGone()
{
    if (auto gone = std::exchange(gone_, nullptr)) gone();
}

void FrameSurface::draw()
{
    if (lettingGo_) return;
    watchParent();
    if (!shown()) {
        // Drawn whole once shown again.
        drawnWhole_ = false;
        pending_.clear();
        return;
    }
    if (!drawnWhole_) {
        pending_.clear();
        pending_.add(whole());
        pending_.settle(0);
    }
    if (pending_.empty()) return;
    present(pending_.rects());
    lastDrawn_.assign(pending_.rects().begin(), pending_.rects().end());
    pending_.clear();
    drawnWhole_ = true;
    if (paced_) {
        frameOut_ = true;
        requestUpdate(); // comes when the compositor has shown this frame
    }
}

void FrameSurface::present(std::span<const QRect> area)
{
    // A native window made anew (Qt may, on some changes) is asked again.
    if (put_ && handle() && put_->window() != static_cast<std::uint32_t>(winId())) {
        put_.reset();
        putTried_ = false;
        putOnce_ = false;
    }
    if (!putTried_ && handle()) {
        putTried_ = true;
        put_ = WindowImagePut::forWindow(*this);
    }
    if (put_) {
        const QRect all = whole();
        for (const QRect& asked : area) {
            const QRect r = asked & all;
            if (r.isEmpty()) continue;
            const int rows = put_->bandRows(r.width());
            for (int top = r.top(); top <= r.bottom(); top += rows) {
                const QRect band(r.left(), top, r.width(), std::min(rows, r.bottom() + 1 - top));
                DirectRaster raster = DirectRaster::over(put_->rows(band), qsizetype(band.width()) * 4, band);
                renderLayer(raster, list_, std::span<const QRect>(&band, 1), background_);
                put_->putBand(band);
            }
        }
        put_->flush();
        putOnce_ = true;
    } else {
        if (!store_) {
            store_.emplace(this);
            store_->resize(size());
        }
        // Qt takes logical pixels: the cover of the dirty device pixels.
        QRegion device;
        device.setRects(area.data(), static_cast<int>(area.size()));
        const QRegion logical = logicalCover(device, devicePixelRatio());
        store_->beginPaint(logical);
        if (QPaintDevice* d = store_->paintDevice(); d && d->devType() == QInternal::Image)
            renderLayer(*static_cast<QImage*>(d), list_, area, background_);
        store_->endPaint();
        store_->flush(logical);
    }
    if (presented_) presented_(area);
}

QImage FrameSurface::frame() const
{
    if (put_) return putOnce_ ? put_->pixels(whole().size()) : QImage();
    if (!store_) return {};
    QPaintDevice* device = const_cast<QBackingStore&>(*store_).paintDevice();
    if (!device || device->devType() != QInternal::Image) return {};
    return *static_cast<const QImage*>(device);
}

bool FrameSurface::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        frameOut_ = false;
        if (lettingGo_) tellGone();
        else draw();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (keys_) keys_(event);
        return true;
    default: return QWindow::event(event);
    }
}

bool FrameSurface::eventFilter(QObject* watched, QEvent* event)
{
    // The parent shown (again): so is this surface, whole.
    if (watched == watched_ && event->type() == QEvent::Expose && !isExposed()) {
        drawnWhole_ = false;
        requestUpdate();
    }
    return QWindow::eventFilter(watched, event);
}

void FrameSurface::exposeEvent(QExposeEvent*)
{
    drawnWhole_ = false;
    if (isExposed() && !frameOut_) draw();
}

void FrameSurface::resizeEvent(QResizeEvent* event)
{
    if (store_) store_->resize(event->size());
    drawnWhole_ = false;
    if (shown() && !frameOut_) draw();
}

} // namespace rollumo
