// Where a screen's window stands on the screen. One that fits the screen's
// free area (the screen less its panels) is the window manager's to place,
// as any other window is. One larger than that area goes at the area's
// top-left corner, frame and all: its title bar and the controls near its
// top-left corner, where each screen keeps its first ones, stay on the
// screen, whatever the window manager would have done with it.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace rollumo {

// Where the top-left corner of the frame of a window with a client area of
// `window` and a frame of `frame` goes, in `area`, all in the same pixels:
// nothing when window and frame fit, the window manager's to place.
std::optional<QPoint> framePlacement(QSize window, QMargins frame, QRect area);

// The free area of a screen of geometry `whole` that Qt gives as
// `available`, in the same logical pixels. Qt 6.11 gives the area's offset
// from the screen's corner in device pixels and only its size in logical
// ones, so that at a ratio above 1 the area runs off the screen; such an
// offset is scaled here as the size is.
QRect freeArea(QRect whole, QRect available, qreal ratio);

// Places a top-level window by framePlacement on its screen's available
// geometry, with the frame the window manager gave our windows so far.
// Call before the window is made native (shown or asked for its id), when
// a position is still taken as the frame's. Nothing on Wayland, where the
// compositor alone places windows.
void placeOnScreen(QWidget& window);

// Keeps the frame the window manager drew around `window`, while shown,
// for the windows placed next.
void noteFrame(const QWidget& window);

} // namespace rollumo
