// Whether Qt draws through a Wayland compositor, whose frame callbacks
// pace what the windows commit.
#pragma once

#include <QGuiApplication>
#include <QLatin1String>

namespace rollumo {

inline bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace rollumo
