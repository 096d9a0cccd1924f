// What the game's logic needs of the window system. The Qt host shows real
// windows; the headless host records what happens, for tests and scripts.
#pragma once

#include <string_view>

namespace rollumo {

class Screen;

class Host {
public:
    virtual ~Host() = default;

    // A screen was loaded: its controls exist; its window is not yet shown.
    virtual void screenLoaded(Screen& screen) = 0;
    // A screen was shown, or brought to the front if it already was.
    virtual void screenShown(Screen& screen) = 0;
    // A screen is about to lose its controls: close its window.
    virtual void screenUnloaded(Screen& screen) = 0;
    // A modal message box; returns once the user has dismissed it.
    virtual void messageBox(std::string_view text, std::string_view title, int style) = 0;
    // An event has been handled: draw whatever it changed.
    virtual void repaint() = 0;
    // The program has ended: close every window. The screens' controls are
    // discarded right after this returns.
    virtual void programEnded() = 0;
    // The program hit a fatal error and has ended: tell the user and close
    // every window. The controls are discarded right after this returns.
    virtual void fatalError(std::string_view message) = 0;
};

} // namespace rollumo
