// The surface a screen's frames are drawn into when the screen has no
// widgets (the play screen): a raster window shown inside the screen's
// window, over its whole client area, drawn as soon as a frame is computed,
// with no paint event between. How a drawn frame reaches the screen is the
// window system's part:
// - on X11 the surface draws each rectangle, a band at a time, into rows
//   it keeps and puts them straight onto its window
//   (qt/x11/window_image_put), at once: it keeps no image of the window;
// - on Wayland it draws into Qt's backing store and commits, one frame per
//   frame callback of the compositor: a frame asked for while the last is
//   still out waits for the callback, which then draws the latest state;
// - elsewhere (offscreen) it draws into Qt's backing store at once.
#pragma once

#include "qt/render/dirty_rects.h"
#include "qt/render/layer_tracker.h"

#include <QBackingStore>
#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace rollumo {

class WindowImagePut;

class FrameSurface final : public QWindow {
    Q_OBJECT
public:
    // Asked for keys that reach the surface itself, to hand them on.
    using Keys = std::function<void(QEvent* event)>;
    // Told the rectangles of each frame that went out (benchmarks).
    using Presented = std::function<void(std::span<const QRect> rects)>;

    // Draws `list` (which outlives the surface) over `background`.
    FrameSurface(const LayerTracker& list, QColor background, Keys keys);
    ~FrameSurface() override;

    // Draws the dirty rectangles now, or, while the surface is not shown,
    // all of it once it is; on Wayland, at the compositor's next frame
    // callback if a frame is still out.
    void renderNow(std::span<const QRect> dirty);
    // The same, at the window system's next frame.
    void renderLater(std::span<const QRect> dirty);

    // What the surface shows now, for pictures and tests (on X11 read
    // back from the X server); null before the first frame.
    QImage frame() const;
    // The region (device pixels) the last frame drew.
    QRegion lastDrawn() const;

    void setPresented(Presented presented) { presented_ = std::move(presented); }

    // Draws no more, and calls `gone` once no frame of the surface is out
    // (at once but on Wayland).
    void letGo(std::function<void()> gone);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect whole() const;
    void add(std::span<const QRect> dirty);
    void watchParent();
    // Whether a frame drawn now reaches the screen.
    bool shown() const;
    // Draws what is pending, presents it, and on Wayland asks for the
    // next frame callback.
    void draw();
    // Calls what letGo() was given, once.
    void tellGone();
    void present(std::span<const QRect> area);

    const LayerTracker& list_;
    QColor background_;
    Keys keys_;
    Presented presented_;
    const bool paced_; // Wayland: a frame per frame callback
    bool putTried_ = false;
    std::unique_ptr<WindowImagePut> put_; // X11: the direct put
    bool putOnce_ = false;                // a frame went out through it
    std::optional<QBackingStore> store_;  // every other platform
    QWindow* watched_ = nullptr;          // the parent, whose exposure a Wayland child shares
    DirtyRects pending_;                  // device pixels
    std::vector<QRect> lastDrawn_;
    bool drawnWhole_ = false;
    bool frameOut_ = false; // Wayland: committed, its callback not yet back
    bool lettingGo_ = false;
    std::function<void()> gone_;
};

} // namespace rollumo
