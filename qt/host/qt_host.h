// The game's host on Qt Widgets: one window per loaded screen, real
// timers, keys and clicks handed to the lifecycle, and the message boxes.
// It adds no rule of its own; after each handled event it brings the
// windows in line with the model, then tells screen readers what changed.
#pragma once

#include "program/tick_pacer.h"
#include "qt/windows/screen_events.h"
#include "qt/windows/screen_window.h"
#include "qt/x11/destroyed_window_watch.h"
#include "shell/host.h"
#include "shell/numeric.h"
#include "shell/screen.h"

#include <QElapsedTimer>
#include <QPointer>

class QWidget;

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace rollumo {

class Program;
class ScreenTimer;

class QtHost final : public Host, public ScreenEvents {
public:
    // Called once when the program has ended, with the process's exit code
    // (0 for a normal end, 1 after a fatal error).
    using EndHandler = std::function<void(int exitCode)>;

    explicit QtHost(EndHandler onEnded);
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // The program whose lifecycle receives the events; before start().
    void attach(Program& program) { program_ = &program; }

    // Host
    void screenLoaded(Screen& screen) override;
    void screenShown(Screen& screen) override;
    void screenUnloaded(Screen& screen) override;
    void messageBox(std::string_view text, std::string_view title, int style) override;
    void repaint() override;
    void programEnded() override;
    void fatalError(std::string_view message) override;

    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }

    // While a script drives the program (a replay) the player's clicks and
    // keys are ignored, a message box's included, and the timers hold
    // still; closing a window still closes it. A message box stays up for
    // `boxMs`, then the script answers it.
    void setScripted(bool scripted, int boxMs = 0);
    bool scripted() const { return scripted_; }

    // The window of a loaded screen, or null.
    ScreenWindow* window(const Screen& screen) const;
    // What a screen's window draws among its own shapes, in every window
    // that screen gets from now on (none for an empty function).
    void setOverlays(ScreenId screen, ScreenWindow::Overlays overlays);

    // ScreenEvents: what the windows report.
    void click(Screen& screen, std::size_t control) override;
    void key(Screen& screen, bool down, i16 code, i16 shift) override;
    void close(Screen& screen) override;
    // Another X client destroyed this top-level window: for a screen that
    // counts as its close control, for a message box as its answer.
    void windowDestroyed(QWidget& window);

    // The timers' monotonic clock, in nanoseconds.
    TickPacer::Nanos clockNanos() const { return clock_.nsecsElapsed(); }
    // Runs the ticks of one wake-up of a timer, then draws once.
    void runTicks(Screen& screen, std::size_t timer, const TickPacer::Due& due, TickPacer::Nanos period,
                  TickPacer::Nanos now);

    // For measuring the pace: told of every tick run, with the time it was
    // due and the time it ran, and of ticks dropped after a stall.
    struct TickRecord {
        const Screen* screen;
        std::size_t timer;
        TickPacer::Nanos due;
        TickPacer::Nanos ran;
        int dropped;
    };
    void setTickObserver(std::function<void(const TickRecord&)> observer) { tickObserver_ = std::move(observer); }

private:
    void followAll(ScreenWindow::Draw draw = ScreenWindow::Draw::Later);
    void followTimers(std::size_t slot);
    void stopTimers(std::size_t slot);
    void closeAllWindows();
    void showBox(QWidget* parent, std::string_view text, std::string_view title, int style);
    void finish(int exitCode);

    EndHandler onEnded_;
    Program* program_ = nullptr;
    std::array<QPointer<ScreenWindow>, kScreenCount> windows_;
    std::array<ScreenWindow::Overlays, kScreenCount> overlays_;
    // Each screen's timers, children of its window so that they go with it.
    std::array<std::vector<QPointer<ScreenTimer>>, kScreenCount> timers_;
    QElapsedTimer clock_;
    std::function<void(const TickRecord&)> tickObserver_;
    DestroyedWindowWatch destroyedWatch_{[this](QWidget& window) { windowDestroyed(window); }};
    bool inTickBatch_ = false;
    bool scripted_ = false;
    bool boxOpen_ = false; // the timers hold still meanwhile
    int boxMs_ = 0;
    bool ended_ = false;
    int exitCode_ = 0;
};

} // namespace rollumo
