// What a screen's window tells whoever drives the screen: a click on one of
// its controls, a key, a request to close. The window knows nothing more of
// its host.
#pragma once

#include "shell/numeric.h"

#include <cstddef>

namespace rollumo {

class Screen;

class ScreenEvents {
public:
    virtual void click(Screen& screen, std::size_t control) = 0;
    virtual void key(Screen& screen, bool down, i16 code, i16 shift) = 0;
    virtual void close(Screen& screen) = 0;

protected:
    ~ScreenEvents() = default;
};

} // namespace rollumo
