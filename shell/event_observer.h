// Watches the events the lifecycle hands to the handlers, whatever host
// they came from: the recording of a game is made here, so it holds
// exactly what the program handled, in its order, and nothing it turned
// away.
#pragma once

#include "shell/numeric.h"

#include <cstddef>
#include <cstdint>

namespace rollumo {

class Screen;

struct LifecycleEvent {
    enum class Kind : std::uint8_t { Click, KeyDown, KeyUp, Tick, Close };
    Kind kind;
    Screen& screen;
    std::size_t control = 0; // the clicked control or the ticking timer
    i16 keyCode = 0;
    i16 shift = 0;
};

class EventObserver {
public:
    virtual ~EventObserver() = default;

    // The event is about to reach its handler.
    virtual void delivering(const LifecycleEvent& event) = 0;
    // Its handler has run (or stopped the program with a fatal error).
    virtual void handled(const LifecycleEvent& event) = 0;
    // A screen is about to unload, its controls still as the handler left
    // them: the last sight of a game's play screen.
    virtual void unloading(const Screen& /*screen*/) {}
};

} // namespace rollumo
