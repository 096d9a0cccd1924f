#include "qt/windows/screen_window.h"

#include "qt/render/color_conversion.h"
#include "qt/render/device_pixels.h"
#include "qt/render/font_mapping.h"
#include "qt/render/layer_painter.h"
#include "qt/render/twips.h"
#include "qt/windows/face_button.h"
#include "qt/windows/frame_box.h"
#include "qt/windows/frame_surface.h"
#include "qt/windows/key_codes.h"
#include "qt/windows/on_wayland.h"
#include "qt/windows/window_placement.h"
#include "shell/overload.h"
#include "shell/screen.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QVersionNumber>
#include <QWindow>

#include <chrono>

namespace rollumo {

namespace {

// How long a released window waits for its last frame on Wayland.
constexpr std::chrono::milliseconds kLastFrameWait{300};

// Whether Qt's Wayland plugin may free a frame callback twice when a window
// hides with a frame out (see ScreenWindow::release); from 6.8 on it takes
// the callback down under the window's own lock.
bool hidingRacesFrames()
{
    static const bool races = onWayland() && QLibraryInfo::version() < QVersionNumber(6, 8);
    return races;
}

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Whether any of it lies inside its parent: a widget wholly outside is
// hidden rather than placed far away.
template <class W>
bool setGeometryOf(W* w, const Geometry& g)
{
    const QRect r = pixelRect(g);
    if (!r.intersects(w->parentWidget()->rect())) return false;
    if (w->geometry() != r) w->setGeometry(r);
    return true;
}

void setShown(QWidget* w, bool visible)
{
    if (w->isHidden() == visible) w->setHidden(!visible);
}

void setColors(QWidget* w, QPalette::ColorRole textRole, Color text, QPalette::ColorRole backRole, Color back)
{
    const QColor t = toQColor(text), b = toQColor(back);
    QPalette pal = w->palette();
    if (pal.color(textRole) == t && pal.color(backRole) == b) return;
    pal.setColor(textRole, t);
    pal.setColor(backRole, b);
    w->setPalette(pal);
}

void setFontOf(QWidget* w, const Font& font)
{
    const QFont f = toQFont(font);
    if (w->font() != f) w->setFont(f);
}

// Set on an option from its press to its release: a click is under way,
// which says clicked itself.
constexpr const char* kClicking = "rollumoClicking";

} // namespace

ScreenWindow::ScreenWindow(ScreenEvents& events, Screen& screen) : QWidget(nullptr), events_(events), screen_(screen)
{
    const ScreenLook& look = screen.look();
    setObjectName(qs(look.name));
    setWindowTitle(qs(look.caption));
    // The client area is the layout's, and stays so whatever is drawn in it.
    setFixedSize(twipsToPixels(look.width), twipsToPixels(look.height));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Placed before build(), which makes the play screen's window native.
    placeOnScreen(*this);
    build();
    follow();
}

ScreenWindow::~ScreenWindow()
{
    // The surface draws from this window's list: it goes first.
    delete surface_;
}

void ScreenWindow::build()
{
    const auto controls = screen_.controls();
    QWidget* previousInTabOrder = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlRef& c = controls[i];
        QWidget* parent = containerWidget(c.container);
        QWidget* w = std::visit(
            Overload{
                [&](CommandButton*) -> QWidget* {
                    auto* b = new FaceButton(parent);
                    connect(b, &QPushButton::clicked, this, [this, i] { events_.click(screen_, i); });
                    return b;
                },
                [&](OptionButton*) -> QWidget* {
                    auto* o = new QRadioButton(parent);
                    o->setBackgroundRole(QPalette::Window);
                    o->setAutoFillBackground(true);
                    QButtonGroup*& group = groups_[c.container];
                    if (!group) group = new QButtonGroup(this);
                    group->addButton(o);
                    connect(o, &QRadioButton::clicked, this, [this, i] { events_.click(screen_, i); });
                    // A click checks the option and then says clicked; a check
                    // with no click about it (an assistive tool's Toggle
                    // action) is a choice too, and reaches the rules as one.
                    // The model's own selection, set in followGroups, is not.
                    connect(o, &QRadioButton::pressed, this, [o] { o->setProperty(kClicking, true); });
                    connect(o, &QRadioButton::released, this, [o] { o->setProperty(kClicking, false); });
                    connect(o, &QRadioButton::toggled, this, [this, i, o](bool checked) {
                        if (checked && !o->property(kClicking).toBool() && !selected(i)) events_.click(screen_, i);
                    });
                    return o;
                },
                [&](Frame*) -> QWidget* { return new FrameBox(screen_, i, parent, &images_); },
                // Shapes and labels are painted; timers are the host's.
                [](OneOf<Shape, Label, Timer> auto*) -> QWidget* { return nullptr; },
            },
            c.ptr);
        if (!w) continue;
        w->setObjectName(qs(c.name));
        w->installEventFilter(this);
        children_.push_back({i, w});
        if (w->focusPolicy() != Qt::NoFocus) {
            if (previousInTabOrder) setTabOrder(previousInTabOrder, w);
            previousInTabOrder = w;
        }
    }
    // A screen without controls that take the focus takes the keys itself.
    setFocusPolicy(previousInTabOrder ? Qt::NoFocus : Qt::StrongFocus);
    if (!children_.empty()) return;
    // No widget to paint over the drawing: the frames get a surface of their
    // own, over the whole client area. Keys that reach it come here.
    surface_ = new FrameSurface(layer_, toQColor(screen_.look().background),
                                [this](QEvent* event) { QCoreApplication::sendEvent(this, event); });
    // A child of the window's own native window, not a widget: nothing in
    // the widget tree can take the focus from the screen.
    winId();
    surface_->setParent(windowHandle());
    surface_->setGeometry(rect());
    surface_->setVisible(true);
}

void ScreenWindow::resizeEvent(QResizeEvent* event)
{
    if (surface_) surface_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

QWidget* ScreenWindow::containerWidget(int container)
{
    for (const Child& child : children_)
        if (static_cast<int>(child.index) == container) return child.widget;
    return this;
}

void ScreenWindow::follow(Draw draw)
{
    if (!attached_) return;
    for (const Child& child : children_) followChild(child);
    followGroups();
    const std::span<const QRect> dirty = layer_.changedRects(screen_.controls(), -1, itemContext(), overlays());
    if (dirty.empty()) return;
    if (!surface_) update(logicalCover(layer_.dirtyRegion(), devicePixelRatio()));
    else if (draw == Draw::Now) surface_->renderNow(dirty);
    else surface_->renderLater(dirty);
}

ItemContext ScreenWindow::itemContext()
{
    const qreal scale = devicePixelRatio();
    return {scale, deviceRect(rect(), scale), &images_};
}

std::span<const OverlayShape> ScreenWindow::overlays()
{
    overlayShapes_.clear();
    if (overlays_) overlays_(overlayShapes_);
    return overlayShapes_;
}

void ScreenWindow::followChild(const Child& child)
{
    const ControlRef& c = screen_.controls()[child.index];
    std::visit(Overload{
                   [&](const CommandButton* b) {
                       auto* w = static_cast<QPushButton*>(child.widget);
                       const CommandButton& m = *b;
                       const bool inside = setGeometryOf(w, m);
                       if (w->text() != qs(m.Caption)) w->setText(qs(m.Caption));
                       setColors(w, QPalette::ButtonText, kWindowText, QPalette::Button, m.BackColor);
                       setFontOf(w, m.font);
                       if (w->isEnabled() != m.Enabled) w->setEnabled(m.Enabled);
                       setShown(w, m.Visible && inside);
                   },
                   [&](const OptionButton* o) {
                       auto* w = static_cast<QRadioButton*>(child.widget);
                       const OptionButton& m = *o;
                       const bool inside = setGeometryOf(w, m);
                       if (w->text() != qs(m.Caption)) w->setText(qs(m.Caption));
                       setColors(w, QPalette::WindowText, m.ForeColor, QPalette::Window, m.BackColor);
                       setFontOf(w, m.font);
                       if (w->isEnabled() != m.Enabled) w->setEnabled(m.Enabled);
                       setShown(w, m.Visible && inside);
                   },
                   [&](const Frame* f) {
                       auto* w = static_cast<FrameBox*>(child.widget);
                       const bool inside = setGeometryOf(w, *f);
                       w->follow(*f);
                       setShown(w, f->Visible && inside);
                   },
                   [](OneOf<Shape, Label, Timer> auto*) {}, // no widget
               },
               c.ptr);
}

void ScreenWindow::followGroups()
{
    // The model holds the selection. An exclusive group cannot clear its
    // last checked button, so it lets go while it takes the model's state.
    const auto controls = screen_.controls();
    for (const Child& child : children_) {
        const auto option = [&](const OptionButton* o) {
            auto* w = static_cast<QRadioButton*>(child.widget);
            if (w->isChecked() == o->Value) return;
            QButtonGroup* group = groups_[controls[child.index].container];
            group->setExclusive(false);
            w->setChecked(o->Value);
            group->setExclusive(true);
        };
        std::visit(Overload{option, [](OneOf<Shape, Label, CommandButton, Frame, Timer> auto*) {}},
                   controls[child.index].ptr);
    }
}

bool ScreenWindow::selected(std::size_t index) const
{
    if (!attached_) return true;
    return std::visit(Overload{[](const OptionButton* o) { return o->Value; },
                               [](OneOf<Shape, Label, CommandButton, Frame, Timer> auto*) { return true; }},
                      screen_.controls()[index].ptr);
}

void ScreenWindow::present()
{
    if (!attached_) return;
    // A key held from another screen (an arrow as the game ends) is not
    // meant for this one's controls: its repeats pass them by until it is
    // let go.
    heldAtShow_.take();
    show();
    raise();
    activateWindow();
    if (focusPolicy() != Qt::NoFocus) {
        setFocus(Qt::ActiveWindowFocusReason);
    } else if (!focusWidget()) {
        focusNextChild();
    }
}

void ScreenWindow::detach()
{
    noteFrame(*this); // for the next screen's window, shown when no other is
    attached_ = false;
}

void ScreenWindow::release()
{
    detach();
    QWindow* native = windowHandle();
    if (!hidingRacesFrames() || !native || !isVisible()) {
        go();
        return;
    }
    // Qt 6.4's Wayland plugin takes a window's frame callback down as the
    // window hides, on this thread, while its event thread may be handling
    // that callback's done: a window hidden with a frame out can have the
    // callback freed twice (an abort in libwayland). So the window hides
    // once its last frame is back (its next update request comes with the
    // frame callback) and its surface's too; a window whose frames the
    // compositor holds back goes after a wait.
    released_ = true;
    windowFrameOut_ = true;
    surfaceFrameOut_ = surface_ != nullptr;
    native->installEventFilter(this);
    native->requestUpdate();
    if (surface_)
        surface_->letGo([this] {
            surfaceFrameOut_ = false;
            goOnceBack();
        });
    QTimer::singleShot(kLastFrameWait, this, [this] { go(); });
}

void ScreenWindow::goOnceBack()
{
    if (!windowFrameOut_ && !surfaceFrameOut_) go();
}

void ScreenWindow::go()
{
    if (gone_) return;
    gone_ = true;
    hide();
    deleteLater();
}

void ScreenWindow::windowLost()
{
    lost_ = true;
    close();
}

void ScreenWindow::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QColor background = toQColor(screen_.look().background);
    if (!attached_) {
        p.fillRect(event->rect(), background);
        return;
    }
    // Painted as the model is now: what changed outside this paint comes in
    // a paint of its own.
    const qreal scale = devicePixelRatio();
    const QRegion asked = deviceCover(event->region(), scale);
    const QRegion outside = layer_.changes(screen_.controls(), -1, itemContext(), overlays()) - asked;
    if (!outside.isEmpty()) update(logicalCover(outside, scale));
    const qreal target = paintScale(p, scale);
    if (target == scale) {
        renderLayer(p, layer_, asked, background);
    } else {
        // Rendered into a device of another scale (a picture): a list of its own.
        LayerTracker list;
        list.changes(screen_.controls(), -1, {target, deviceRect(rect(), target), &images_}, overlayShapes_);
        renderLayer(p, list, deviceCover(event->region(), target), background);
    }
}

bool ScreenWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (released_ && !gone_ && watched == windowHandle()) {
        if (event->type() == QEvent::UpdateRequest) {
            windowFrameOut_ = false;
            goOnceBack();
            return true;
        }
        // Released, the window paints no more: a frame it put out now
        // could still be out when the wait ends.
        if (event->type() == QEvent::Expose) return true;
    }
    if (heldAtShow_.passesBy(event)) return true;
    return QWidget::eventFilter(watched, event);
}

bool ScreenWindow::takesKeys() const
{
    // Keys reach the screen itself only when no control of it holds the
    // focus, as on the play screen, which has none.
    const QWidget* f = focusWidget();
    return focusPolicy() != Qt::NoFocus && (!f || f == this);
}

void ScreenWindow::keyPressEvent(QKeyEvent* event)
{
    // A held key repeats as further key-downs.
    const auto code = virtualKeyCode(event->key());
    if (!attached_ || !takesKeys() || !code) {
        QWidget::keyPressEvent(event);
        return;
    }
    events_.key(screen_, true, *code, shiftMask(event->modifiers()));
}

void ScreenWindow::keyReleaseEvent(QKeyEvent* event)
{
    // X11 sends a release before every repeated press of a held key; the
    // key is still down, so the step it set must stay.
    if (event->isAutoRepeat()) return;
    const auto code = virtualKeyCode(event->key());
    if (!attached_ || !takesKeys() || !code) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    events_.key(screen_, false, *code, shiftMask(event->modifiers()));
}

void ScreenWindow::closeEvent(QCloseEvent* event)
{
    // The logic decides what closing means: it unloads this screen, and
    // ends the program when none is left.
    event->ignore();
    if (attached_) events_.close(screen_);
}

} // namespace rollumo
