#include "qt/windows/held_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace rollumo {

HeldKeys& HeldKeys::instance()
{
    static QPointer<HeldKeys> keys; // goes with the application
    if (!keys) {
        keys = new HeldKeys;
        keys->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keys);
    }
    return *keys;
}

bool HeldKeys::eventFilter(QObject* /*watched*/, QEvent* event)
{
    // A key event passes the filter once for each widget it is offered to
    // on its way up; a set takes the same key again as it is.
    if (event->type() == QEvent::KeyPress) {
        down_.insert(static_cast<QKeyEvent*>(event)->key());
    } else if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) down_.erase(key->key());
    }
    return false;
}

bool KeysHeldAtOpen::passesBy(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) return keys_.count(key->key()) > 0;
    if (!key->isAutoRepeat()) keys_.erase(key->key());
    return false;
}

} // namespace rollumo
