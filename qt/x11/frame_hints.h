// X11 only. Qt asks the window manager for a resize function and handle
// on every window, and for maximise on every plain one, even when the
// window's size is fixed: a window manager then shows buttons that do
// nothing. These ask for what the window can do, and read the size of
// the screen in the server's own pixels.
#pragma once

#include <QSize>

#include <optional>

class QWidget;

namespace rollumo {

// A window whose size is fixed: no resize, no maximise, and minimise
// only when `minimizable`. Call before the window is mapped; nothing off
// X11.
void askFixedFrame(QWidget& window, bool minimizable);

// The X screen's size in pixels; nothing off X11.
std::optional<QSize> xScreenPixels();

} // namespace rollumo
