// One timer control of a loaded screen, run on the event loop: woken by a
// short precise single-shot timer re-armed for the next due tick, paced by
// a TickPacer on the host's monotonic clock.
#pragma once

#include "qt/tick_pacer.h"
#include "shell/controls.h"

#include <QObject>
#include <QTimer>

#include <cstddef>

namespace rollumo {

class QtHost;
class Screen;

class ScreenTimer final : public QObject {
    Q_OBJECT
public:
    ScreenTimer(QtHost& host, Screen& screen, std::size_t controlIndex, QObject* parent);

    std::size_t controlIndex() const { return index_; }
    bool running() const { return running_; }

    // Follows the model: runs while the timer is enabled with an interval.
    void follow(const Timer& model);
    void stop();
    // Forgets any lateness: the next tick is one period from now.
    void restart();

private:
    void arm();
    void wake();

    QtHost& host_;
    Screen& screen_;
    std::size_t index_;
    QTimer wakeUp_;
    TickPacer pacer_{kTimerStep};
    std::int32_t interval_ = 0;
    bool running_ = false;
};

} // namespace rollumo
