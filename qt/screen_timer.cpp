#include "qt/screen_timer.h"

#include "qt/qt_host.h"

namespace rollumo {

ScreenTimer::ScreenTimer(QtHost& host, Screen& screen, std::size_t controlIndex, QObject* parent)
    : QObject(parent), host_(host), screen_(screen), index_(controlIndex)
{
    wakeUp_.setSingleShot(true);
    wakeUp_.setTimerType(Qt::PreciseTimer);
    connect(&wakeUp_, &QTimer::timeout, this, &ScreenTimer::wake);
}

void ScreenTimer::follow(const Timer& model)
{
    // A replay's script brings the ticks itself.
    if (!model.runs() || host_.scripted()) {
        stop();
        return;
    }
    if (running_ && model.Interval == interval_) return;
    interval_ = model.Interval;
    pacer_ = TickPacer(timerPeriod(interval_));
    running_ = true;
    restart();
}

void ScreenTimer::stop()
{
    running_ = false;
    wakeUp_.stop();
}

void ScreenTimer::restart()
{
    if (!running_) return;
    pacer_.restart(host_.clockNanos());
    arm();
}

void ScreenTimer::arm()
{
    // Whole milliseconds, rounded up: a wake-up may come a little late,
    // never early, and the pacer keeps the grid.
    const TickPacer::Nanos wait = pacer_.next() - host_.clockNanos();
    const int ms = wait <= 0 ? 0 : static_cast<int>((wait + 999'999) / 1'000'000);
    wakeUp_.start(ms);
}

void ScreenTimer::wake()
{
    if (!running_) return;
    const TickPacer::Nanos now = host_.clockNanos();
    const TickPacer::Due due = pacer_.take(now);
    if (due.run > 0) host_.runTicks(screen_, index_, due, pacer_.period(), now);
    // A tick may have stopped this timer: its screen unloaded, the model
    // disabled it, or a message box paused it.
    if (running_) arm();
}

} // namespace rollumo
