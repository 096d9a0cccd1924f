// The top-level window of one loaded screen. Its shapes and labels are
// painted in one pass from the model, in the layout's order; its buttons,
// option buttons and frames are real widgets over them, in tab order. Every
// click, key and close goes to the ScreenEvents it was given; follow()
// brings the window back in line with the model after each event.
#pragma once

#include "qt/render/image_cache.h"
#include "qt/render/layer_tracker.h"
#include "qt/windows/held_keys.h"
#include "qt/windows/screen_events.h"
#include "shell/controls.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <vector>

class QButtonGroup;
class QRegion;

namespace rollumo {

class FrameSurface;
class Screen;

class ScreenWindow final : public QWidget {
    Q_OBJECT
public:
    ScreenWindow(ScreenEvents& events, Screen& screen);
    ~ScreenWindow() override;

    Screen& screen() const { return screen_; }
    bool attached() const { return attached_; }

    // Widgets and drawing after the model. A screen without widgets (the
    // play screen) draws into a FrameSurface of its own: drawn now, a
    // tick's dirty region goes straight to the screen, as a game draws its
    // frames; drawn later, at the window system's next frame. The other
    // screens are painted by Qt in its next pass.
    enum class Draw : bool { Later, Now };
    void follow(Draw draw = Draw::Later);
    // The frames' surface, for a screen without widgets; else null.
    FrameSurface* surface() const { return surface_; }
    // Shapes drawn among the screen's own, asked for each time the window
    // follows the model or paints; drawn from the next follow() on.
    using Overlays = std::function<void(std::vector<OverlayShape>& out)>;
    void setOverlays(Overlays overlays) { overlays_ = std::move(overlays); }
    // The screen was shown: to the front, with the keyboard focus.
    void present();
    // The screen was unloaded: its controls are gone.
    void detach();
    // Detaches, then hides and deletes the window once no frame of it is
    // out with the window system.
    void release();

    // Another X client destroyed the window: that counts as its close
    // control. lost() stays true should the close be refused meanwhile.
    void windowLost();
    bool lost() const { return lost_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Child {
        std::size_t index;
        QWidget* widget;
    };

    void build();
    QWidget* containerWidget(int container);
    void followChild(const Child& child);
    void followGroups();
    bool takesKeys() const;
    // Whether the option at `index` is selected in the model (true for
    // anything else, and once the screen is gone).
    bool selected(std::size_t index) const;
    ItemContext itemContext();
    std::span<const OverlayShape> overlays();
    // Released: goes once the window's frame and its surface's are back.
    void goOnceBack();
    void go();

    ScreenEvents& events_;
    Screen& screen_;
    bool attached_ = true;
    bool lost_ = false;
    bool released_ = false;       // on Wayland, waiting to go
    bool windowFrameOut_ = false; // released, the window's last frame not yet back
    bool surfaceFrameOut_ = false;
    bool gone_ = false;
    FrameSurface* surface_ = nullptr; // a child of the window's QWindow
    std::vector<Child> children_;
    std::map<int, QButtonGroup*> groups_; // option buttons by frame
    ImageCache images_;                   // the window's shapes and labels, its frames' too
    LayerTracker layer_;
    Overlays overlays_;
    std::vector<OverlayShape> overlayShapes_;
    KeysHeldAtOpen heldAtShow_; // keys held since before the window was shown
};

} // namespace rollumo
