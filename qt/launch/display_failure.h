// Qt ends the process with abort() and a core dump when no window system
// can be reached. While the application is made, a DisplayFailureGuard
// turns that into one line on standard error and exit code 1.
#pragma once

#include "shell/result.h"

#include <QtGlobal>

#include <string>

namespace rollumo {

class DisplayFailureGuard {
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;

private:
    QtMessageHandler previous_;
};

// Fails, saying why no display can be opened, when that is plain before
// Qt tries: no platform or display named and neither DISPLAY nor
// WAYLAND_DISPLAY set.
Result<void> displayGiven(bool displayNamed);

// Prints "rollumo: cannot open a display: WHY".
void reportNoDisplay(const std::string& why);

// Once the application runs: when the X server or the Wayland compositor
// goes away, Qt says so in a line of its own and exits with 1; the line
// becomes "rollumo: lost the display: WHY".
void watchForLostDisplay();

} // namespace rollumo
