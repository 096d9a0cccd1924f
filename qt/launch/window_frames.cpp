#include "qt/launch/window_frames.h"

#include "qt/x11/frame_hints.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace rollumo {

namespace {

QSize devicePixels(const QSize& logical, qreal ratio)
{
    return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

// The screen in its own pixels: the X server's size where there is one.
QSize screenPixels(const QWidget& window)
{
    if (const auto x = xScreenPixels()) return *x;
    const QScreen* screen = window.screen();
    return screen ? devicePixels(screen->geometry().size(), screen->devicePixelRatio()) : QSize();
}

} // namespace

WindowFrames::WindowFrames(QApplication& app, std::optional<std::string> scaleText)
    : QObject(&app), scaleText_(std::move(scaleText))
{
    app.installEventFilter(this);
}

bool WindowFrames::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes after the native window is made, before it is
    // mapped: what the window manager reads at the map is in place.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow()) return false;
    // A message box keeps its size too, though it fixes it only in its own
    // show event, after this one; a dialog is not minimised on its own.
    if (w->minimumSize() == w->maximumSize() || qobject_cast<QMessageBox*>(w))
        askFixedFrame(*w, (w->windowType() & Qt::Dialog) != Qt::Dialog);
    if (!scaleText_ || told_) return false;
    const QSize need = devicePixels(w->size(), w->devicePixelRatio()), room = screenPixels(*w);
    if (room.isEmpty() || (need.width() <= room.width() && need.height() <= room.height())) return false;
    told_ = true;
    std::fprintf(stderr, "rollumo: --scale %s: the windows need %d\u00d7%d, more than the screen's %d\u00d7%d\n",
                 scaleText_->c_str(), need.width(), need.height(), room.width(), room.height());
    return false;
}

} // namespace rollumo
