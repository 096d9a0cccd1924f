#include "qt/windows/window_placement.h"

#include "qt/windows/on_wayland.h"

#include <QApplication>
#include <QPointF>
#include <QScreen>
#include <QWidget>

namespace rollumo {

namespace {

// The frame the window manager drew last around a window of ours. A window
// not yet mapped has none that Qt knows of, and the window manager gives
// each of ours the same.
QMargins& frameSeen()
{
    static QMargins seen;
    return seen;
}

} // namespace

std::optional<QPoint> framePlacement(QSize window, QMargins frame, QRect area)
{
    const QSize whole = window.grownBy(frame);
    if (whole.width() <= area.width() && whole.height() <= area.height()) return std::nullopt;
    return area.topLeft();
}

QRect freeArea(QRect whole, QRect available, qreal ratio)
{
    if (!whole.contains(available) && ratio > 0) {
        const QPointF offset = QPointF(available.topLeft() - whole.topLeft()) / ratio;
        available.moveTopLeft(whole.topLeft() + offset.toPoint());
    }
    return available & whole;
}

void noteFrame(const QWidget& window)
{
    if (!window.isWindow() || !window.isVisible()) return;
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (!frame.isNull()) frameSeen() = frame;
}

void placeOnScreen(QWidget& window)
{
    if (onWayland()) return;
    const QScreen* screen = window.screen();
    if (!screen) return;
    for (const QWidget* shown : QApplication::topLevelWidgets())
        if (shown != &window) noteFrame(*shown);
    // Moved before it is native, the window's position is its frame's: the
    // window manager puts the frame's corner there, whatever its size.
    if (const auto at = framePlacement(
            window.size(), frameSeen(),
            freeArea(screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio())))
        window.move(*at);
}

} // namespace rollumo
