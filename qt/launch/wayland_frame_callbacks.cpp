#include "qt/launch/wayland_frame_callbacks.h"

#include <QByteArray>
#include <QtGlobal>

namespace rollumo {

void keepCoveredWindowsShown()
{
    // The play surface covers its window whole and opaque, so a compositor
    // may never send that window the frame callback of its first commit
    // (Weston 14 does not). Qt (6.8 and 6.11, not 6.4) then counts the window, and the
    // surface shown inside it, as hidden 100 ms later, and the maze stops
    // on its first frames. With the wait unbounded a covered window just
    // waits; a window the compositor really hides still gets no frames.
    // A player who sets the variable keeps it.
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT"))
        qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "0");
}

} // namespace rollumo
