// How screens come and go, and how events reach their handlers: load,
// show, unload and end, the window's close control, and the rule that the
// program ends once no screen is loaded after a close.
#pragma once

#include "shell/event_observer.h"
#include "shell/screen.h"

#include <array>
#include <cstddef>
#include <vector>

namespace rollumo {

class Host;

// What became of an event handed to the program.
enum class Delivery : std::uint8_t {
    Handled,
    Ended,        // the program has ended; nothing runs any more
    Busy,         // another handler is still running (a modal box is open)
    NotLoaded,    // the screen is not loaded
    NotClickable, // not a button or option button, or disabled or hidden
    NotATimer,
    TimerDisabled,
    TimerNoInterval, // enabled, but its Interval is 0: it never fires
    Fatal,           // the handler hit a fatal error; the program has ended
};

class Lifecycle {
public:
    explicit Lifecycle(Host& host) : host_(host) {}
    // The screens it ends with the program; set once, before start().
    void manage(std::array<Screen*, kScreenCount> screens) { screens_ = screens; }
    // Each observer is told of every event handed to a handler, in the
    // order they began to observe, until it stops.
    void observe(EventObserver& observer) { observers_.push_back(&observer); }
    void stopObserving(const EventObserver& observer) { std::erase(observers_, &observer); }

    // Screen operations used by the handlers.
    void load(Screen& screen);
    void show(Screen& screen);
    void unload(Screen& screen);
    void end();
    void messageBox(std::string_view text, std::string_view title, int style);

    bool ended() const { return ended_; }
    // The program ended with a fatal error.
    bool fatal() const { return fatal_; }
    bool anyLoaded() const;

    // Events from the window system.
    Delivery start(Screen& first);
    // Every screen unloaded, then `first` shown, as at the start; refused
    // as any event is while a handler runs.
    Delivery restart(Screen& first);
    Delivery click(Screen& screen, std::size_t control);
    Delivery keyDown(Screen& screen, i16 keyCode, i16 shift);
    Delivery keyUp(Screen& screen, i16 keyCode, i16 shift);
    Delivery timerTick(Screen& screen, std::size_t timer);
    Delivery close(Screen& screen);

private:
    // Runs one event's handler; `event` is null for the program's start.
    template <class Handler>
    Delivery dispatch(const LifecycleEvent* event, Handler&& handler);
    void discardAll();

    Host& host_;
    std::array<Screen*, kScreenCount> screens_{};
    std::vector<EventObserver*> observers_;
    bool ended_ = false;
    bool fatal_ = false;
    bool busy_ = false;
};

} // namespace rollumo
