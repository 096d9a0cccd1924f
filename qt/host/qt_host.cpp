#include "qt/host/qt_host.h"

#include "program/program.h"
#include "qt/accessibility/accessible_screen.h"
#include "qt/host/screen_timer.h"
#include "qt/windows/message_box.h"
#include "qt/windows/screen_window.h"
#include "shell/overload.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <optional>

namespace rollumo {

namespace {

std::size_t slot(const Screen& screen) { return static_cast<std::size_t>(screen.id()); }

// Swallows the player's keys and clicks while it is installed: in a
// replay a message box is the script's to answer, as the windows are.
class PlayerInputHeld final : public QObject {
public:
    PlayerInputHeld() { qApp->installEventFilter(this); }
    ~PlayerInputHeld() override { qApp->removeEventFilter(this); }
    PlayerInputHeld(const PlayerInputHeld&) = delete;
    PlayerInputHeld& operator=(const PlayerInputHeld&) = delete;

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return true;
        default: return false;
        }
    }
};

} // namespace

QtHost::QtHost(EndHandler onEnded) : onEnded_(std::move(onEnded)) { clock_.start(); }

QtHost::~QtHost()
{
    // The program may be gone already: the windows let go of their screens
    // before they are destroyed.
    for (auto& w : windows_) {
        if (!w) continue;
        w->detach();
        delete w.data();
    }
}

ScreenWindow* QtHost::window(const Screen& screen) const { return windows_[slot(screen)].data(); }

void QtHost::setOverlays(ScreenId screen, ScreenWindow::Overlays overlays)
{
    const auto i = static_cast<std::size_t>(screen);
    overlays_[i] = std::move(overlays);
    if (ScreenWindow* w = windows_[i].data()) {
        w->setOverlays(overlays_[i]);
        w->follow();
    }
}

void QtHost::screenLoaded(Screen& screen)
{
    auto* w = new ScreenWindow(*this, screen);
    windows_[slot(screen)] = w;
    // What the screen's load sets in its labels is told as it changes.
    announceLabelChanges(*w);
    if (overlays_[slot(screen)]) {
        w->setOverlays(overlays_[slot(screen)]);
        w->follow();
    }
    auto& timers = timers_[slot(screen)];
    timers.clear();
    const auto controls = screen.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto timer = [&](Timer*) {
            timers.emplace_back(new ScreenTimer(
                i, [this] { return clockNanos(); },
                [this, &screen, i](const TickPacer::Due& due, TickPacer::Nanos period, TickPacer::Nanos now) {
                    runTicks(screen, i, due, period, now);
                },
                w));
        };
        std::visit(Overload{timer, [](OneOf<Shape, Label, CommandButton, OptionButton, Frame> auto*) {}},
                   controls[i].ptr);
    }
    followTimers(slot(screen));
}

void QtHost::followTimers(std::size_t slot)
{
    // A replay's script brings the ticks itself; an open box holds them.
    const ScreenWindow* w = windows_[slot].data();
    if (!w || !w->attached()) return stopTimers(slot);
    const auto controls = w->screen().controls();
    for (const auto& t : timers_[slot]) {
        if (!t) continue;
        if (scripted_ || boxOpen_) {
            t->stop();
            continue;
        }
        std::visit(Overload{[&](const Timer* timer) { t->follow(*timer); },
                            [](OneOf<Shape, Label, CommandButton, OptionButton, Frame> auto*) {}},
                   controls[t->controlIndex()].ptr);
    }
}

void QtHost::stopTimers(std::size_t slot)
{
    for (const auto& t : timers_[slot])
        if (t) t->stop();
}

void QtHost::screenShown(Screen& screen)
{
    if (ScreenWindow* w = window(screen)) w->present();
}

void QtHost::screenUnloaded(Screen& screen)
{
    ScreenWindow* w = window(screen);
    if (!w) return;
    windows_[slot(screen)] = nullptr;
    stopTimers(slot(screen));
    timers_[slot(screen)].clear();
    // A screen may unload itself from its own button's click handler, so
    // the window goes once that handler has returned.
    w->release();
}

void QtHost::messageBox(std::string_view text, std::string_view title, int style)
{
    // The lifecycle refuses every other event while the box is open; the
    // timers pause meanwhile, so the time spent in it is not owed as ticks.
    boxOpen_ = true;
    for (std::size_t i = 0; i < windows_.size(); ++i) stopTimers(i);
    QWidget* parent = QApplication::activeWindow();
    if (parent && !qobject_cast<ScreenWindow*>(parent)) parent = nullptr;
    showBox(parent, text, title, style);
    boxOpen_ = false;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        ScreenWindow* w = windows_[i].data();
        if (!w) continue;
        // The timers start again, each on a fresh clock.
        w->follow();
        followTimers(i);
        // A window lost while the box was open could not close then: the
        // handler that opened the box still runs. It closes after.
        if (w->lost()) QTimer::singleShot(0, w, [w] { w->close(); });
    }
}

void QtHost::showBox(QWidget* parent, std::string_view text, std::string_view title, int style)
{
    // In a replay the box is answered as the player would, a moment after
    // it shows; the timer dies with this call, so it touches no later box.
    QTimer answer;
    std::optional<PlayerInputHeld> held;
    if (scripted_) {
        held.emplace();
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return answer.start(10);
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        });
        answer.start(boxMs_);
    }
    showMessageBox(parent, text, title, style);
}

void QtHost::setScripted(bool scripted, int boxMs)
{
    scripted_ = scripted;
    boxMs_ = boxMs;
    // The timers stop or start afresh.
    followAll();
}

void QtHost::repaint()
{
    // The ticks of one wake-up draw once, after the last of them.
    if (inTickBatch_) return;
    followAll();
}

void QtHost::followAll(ScreenWindow::Draw draw)
{
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (!windows_[i]) continue;
        windows_[i]->follow(draw);
        // Screen readers hear what changed once the window shows it.
        announceLabelChanges(*windows_[i]);
        followTimers(i);
    }
}

void QtHost::closeAllWindows()
{
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        ScreenWindow* gone = windows_[i].data();
        if (!gone) continue;
        windows_[i] = nullptr;
        stopTimers(i);
        timers_[i].clear();
        gone->release();
    }
}

void QtHost::finish(int exitCode)
{
    if (ended_) return;
    ended_ = true;
    exitCode_ = exitCode;
    if (onEnded_) onEnded_(exitCode);
}

void QtHost::programEnded()
{
    closeAllWindows();
    finish(0);
}

void QtHost::fatalError(std::string_view message)
{
    closeAllWindows();
    showBox(nullptr, message, "Rollumo", 16);
    finish(1);
}

void QtHost::click(Screen& screen, std::size_t control)
{
    if (!program_) return;
    const Delivery d = scripted_ ? Delivery::Busy : program_->lifecycle.click(screen, control);
    // A refused click leaves the model as it was; so must the widgets be.
    if (d != Delivery::Handled)
        if (ScreenWindow* w = window(screen)) {
            w->follow();
            followTimers(slot(screen));
        }
}

void QtHost::key(Screen& screen, bool down, i16 code, i16 shift)
{
    if (!program_ || scripted_) return;
    if (down) program_->lifecycle.keyDown(screen, code, shift);
    else program_->lifecycle.keyUp(screen, code, shift);
}

void QtHost::close(Screen& screen)
{
    if (program_) program_->lifecycle.close(screen);
}

void QtHost::windowDestroyed(QWidget& window)
{
    // The close comes once Qt has done with the notice.
    auto* screenWindow = qobject_cast<ScreenWindow*>(&window);
    QTimer::singleShot(0, &window, [&window, screenWindow] {
        if (screenWindow) screenWindow->windowLost();
        else window.close();
    });
}

void QtHost::runTicks(Screen& screen, std::size_t timer, const TickPacer::Due& due, TickPacer::Nanos period,
                      TickPacer::Nanos now)
{
    if (!program_) return;
    bool ran = false;
    inTickBatch_ = true;
    for (int k = 0; k < due.run; ++k) {
        const Delivery d = program_->lifecycle.timerTick(screen, timer);
        if (d != Delivery::Handled) break;
        ran = true;
        if (tickObserver_) tickObserver_({&screen, timer, due.firstDue + k * period, now, k == 0 ? due.dropped : 0});
        if (!screen.loaded()) break;
    }
    inTickBatch_ = false;
    // A timer's frame goes to the screen as soon as it is computed.
    if (ran && !ended_) followAll(ScreenWindow::Draw::Now);
}

} // namespace rollumo
