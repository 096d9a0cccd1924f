/*
 * Filters the application's native X events for destroy notices and hands the matching top-level
 * widget to a callback.
 */
#include "qt/x11/destroyed_window_watch.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace rollumo {

DestroyedWindowWatch::DestroyedWindowWatch(std::function<void(QWidget&)> onDestroyed)
    : onDestroyed_(std::move(onDestroyed))
{
    // Installs nothing if no application object exists by now.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

DestroyedWindowWatch::~DestroyedWindowWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client, so it is masked off before the types are
    // compared.
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // A window the game destroyed itself has no widget any more.
    QWidget* widget = QWidget::find(destroyed->window);
    // A child widget with a native window of its own is passed over.
    if (widget && widget->isWindow()) onDestroyed_(*widget);
    // False leaves the event to Qt's own handling.
    return false;
}

} // namespace rollumo
