// The surface a screen's frames are drawn into when the screen has no
// widgets (the play screen): a raster window with a backing store of its
// own, painted as Qt's raster window does it (beginPaint, paint, endPaint,
// flush), as soon as a frame is computed, with no paint event between.
// It is shown inside the screen's window, over its whole client area.
#pragma once

#include <QBackingStore>
#include <QRegion>
#include <QWindow>

#include <functional>

class QImage;
class QPainter;

namespace rollumo {

class FrameSurface final : public QWindow {
    Q_OBJECT
public:
    // Draws a region (device pixels) into the surface's image.
    using Paint = std::function<void(QImage& image, const QRegion& area)>;
    // Asked for keys that reach the surface itself, to hand them on.
    using Keys = std::function<void(QEvent* event)>;

    FrameSurface(Paint paint, Keys keys);

    // Draws the dirty region now, or, while the surface is not exposed,
    // all of it once it is.
    void renderNow(const QRegion& dirty);
    // The same, at the window system's next frame.
    void renderLater(const QRegion& dirty);

    // What the surface shows now, for pictures and tests; null before the
    // first frame.
    QImage frame() const;
    // The region (device pixels) the last frame drew.
    const QRegion& lastDrawn() const { return lastDrawn_; }

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRegion whole() const;

    QBackingStore store_;
    Paint paint_;
    Keys keys_;
    QRegion pending_; // device pixels
    QRegion lastDrawn_;
    bool drawnWhole_ = false;
};

} // namespace rollumo
