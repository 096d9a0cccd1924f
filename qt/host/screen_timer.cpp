#include "qt/host/screen_timer.h"

#if defined(__linux__)
#include <sys/timerfd.h>
#include <unistd.h>
#endif

#include <cstdint>

namespace rollumo {

ScreenTimer::ScreenTimer(std::size_t controlIndex, Clock clock, TickHandler onTicks, QObject* parent)
    : QObject(parent), index_(controlIndex), clock_(std::move(clock)), onTicks_(std::move(onTicks))
{
#if defined(__linux__)
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        notifier_ = new QSocketNotifier(timerFd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            if (read(timerFd_, &expirations, sizeof expirations) != sizeof expirations) return;
            wake(expirations);
        });
        return;
    }
#endif
    wakeUp_.setSingleShot(true);
    wakeUp_.setTimerType(Qt::PreciseTimer);
    connect(&wakeUp_, &QTimer::timeout, this, [this] { wake(0); });
}

ScreenTimer::~ScreenTimer()
{
#if defined(__linux__)
    if (timerFd_ >= 0) {
        delete notifier_;
        close(timerFd_);
    }
#endif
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
#if defined(__linux__)
    if (timerFd_ >= 0) {
        const itimerspec off{};
        timerfd_settime(timerFd_, 0, &off, nullptr);
        return;
    }
#endif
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
    // A wake-up may come a little late, never early, and the pacer keeps
    // the grid.
    const TickPacer::Nanos wait = pacer_.next() - clock_();
#if defined(__linux__)
    if (timerFd_ >= 0) {
        // To the nanosecond; at least one, as zero would disarm it. Then
        // every period after, on the grid: the kernel keeps it from there.
        const TickPacer::Nanos ns = wait <= 0 ? 1 : wait;
        const TickPacer::Nanos period = pacer_.period();
        itimerspec at{};
        at.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        at.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        at.it_interval.tv_sec = static_cast<time_t>(period / 1'000'000'000);
        at.it_interval.tv_nsec = static_cast<long>(period % 1'000'000'000);
        timerfd_settime(timerFd_, 0, &at, nullptr);
        armedNext_ = pacer_.next();
        return;
    }
#endif
    // Whole milliseconds, rounded up.
    const int ms = wait <= 0 ? 0 : static_cast<int>((wait + 999'999) / 1'000'000);
    wakeUp_.start(ms);
}

void ScreenTimer::wake(std::uint64_t expirations)
{
    if (!running_) return;
    // The periodic timerfd's expiries since the last read, on the grid.
    armedNext_ += static_cast<TickPacer::Nanos>(expirations) * pacer_.period();
    const TickPacer::Nanos now = clock_();
    const TickPacer::Due due = pacer_.take(now);
    if (due.run > 0) onTicks_(due, pacer_.period(), now);
    // A tick may have stopped this timer (its screen unloaded, the model
    // disabled it, a message box paused it) or restarted it. A periodic
    // timerfd whose next expiry is the pacer's next tick goes on as it is.
    if (!running_) return;
    if (timerFd_ >= 0 && expirations > 0 && armedNext_ == pacer_.next()) return;
    arm();
}

} // namespace rollumo
