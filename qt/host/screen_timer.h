// One timer control of a loaded screen, run on the event loop: woken by a
// precise single-shot timer re-armed for the next due tick, paced by a
// TickPacer on the clock it is given. On Linux the timer is a timerfd read
// by a socket notifier, armed periodically on the pacer's grid, so that a
// wake-up on the grid needs no re-arming (and a QTimer allocates on every
// start); it is armed anew only when the grid and the timer part; elsewhere
// a precise QTimer. It keeps no policy of its own:
// whoever owns it decides when it runs (follow) and when it holds (stop).
#pragma once

#include "program/tick_pacer.h"
#include "shell/controls.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace rollumo {

class ScreenTimer final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<TickPacer::Nanos()>;
    // Runs the ticks one wake-up found due.
    using TickHandler = std::function<void(const TickPacer::Due& due, TickPacer::Nanos period, TickPacer::Nanos now)>;

    ScreenTimer(std::size_t controlIndex, Clock clock, TickHandler onTicks, QObject* parent);
    ~ScreenTimer() override;
    ScreenTimer(const ScreenTimer&) = delete;
    ScreenTimer& operator=(const ScreenTimer&) = delete;

    std::size_t controlIndex() const { return index_; }
    bool running() const { return running_; }

    // Follows the model: runs while the timer is enabled with an interval.
    void follow(const Timer& model);
    void stop();
    // Forgets any lateness: the next tick is one period from now.
    void restart();

private:
    void arm();
    void wake(std::uint64_t expirations);

    std::size_t index_;
    Clock clock_;
    TickHandler onTicks_;
    int timerFd_ = -1;               // -1: wakeUp_ instead
    TickPacer::Nanos armedNext_ = 0; // the timerfd's next expiry, as the pacer counts time
    QSocketNotifier* notifier_ = nullptr;
    QTimer wakeUp_;
    TickPacer pacer_{kTimerStep};
    std::int32_t interval_ = 0;
    bool running_ = false;
};

} // namespace rollumo
