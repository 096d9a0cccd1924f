#include "qt/host/screen_timer.h"

namespace rollumo {

ScreenTimer::ScreenTimer(std::size_t controlIndex, Clock clock, TickHandler onTicks, QObject* parent)
    : QObject(parent), index_(controlIndex), clock_(std::move(clock)), onTicks_(std::move(onTicks))
{
    wakeUp_.setSingleShot(true);
    wakeUp_.setTimerType(Qt::PreciseTimer);
    connect(&wakeUp_, &QTimer::timeout, this, &ScreenTimer::wake);
}

void ScreenTimer::follow(const Timer& model)
{
    if (!model.runs()) {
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
    pacer_.restart(clock_());
    arm();
}

void ScreenTimer::arm()
{
    // Whole milliseconds, rounded up: a wake-up may come a little late,
    // never early, and the pacer keeps the grid.
    const TickPacer::Nanos wait = pacer_.next() - clock_();
    const int ms = wait <= 0 ? 0 : static_cast<int>((wait + 999'999) / 1'000'000);
    wakeUp_.start(ms);
}

void ScreenTimer::wake()
{
    if (!running_) return;
    const TickPacer::Nanos now = clock_();
    const TickPacer::Due due = pacer_.take(now);
    if (due.run > 0) onTicks_(due, pacer_.period(), now);
    // A tick may have stopped this timer: its screen unloaded, the model
    // disabled it, or a message box paused it.
    if (running_) arm();
}

} // namespace rollumo
