#include "qt/launch/display_failure.h"

#include "script/value_text.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace rollumo {

namespace {

// The platform plugin's own warning says why; the fatal message after it
// only says that no plugin started.
QString firstReason;
QtMessageHandler outer = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool fromPlatform = context.category && QByteArrayView(context.category).startsWith("qt.qpa");
    if (type == QtFatalMsg) {
        QString why = (firstReason.isEmpty() ? message : firstReason).simplified();
        if (why.endsWith('.')) why.chop(1);
        reportNoDisplay(why.toStdString());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (fromPlatform && type >= QtWarningMsg) {
        if (firstReason.isEmpty()) firstReason = message;
        return;
    }
    if (outer) outer(type, context, message);
}

QtMessageHandler beforeLost = nullptr;

void onLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // "The X11 connection broke (error 1). Did the X11 server die?", and on
    // Wayland "The Wayland connection broke. Did the Wayland compositor
    // die?" or "The Wayland connection experienced a fatal error: WHY".
    static const QLatin1String x11("The X11 connection broke"), wayland("The Wayland connection ");
    if (message.startsWith(x11) || message.startsWith(wayland)) {
        // Qt's Wayland threads may each find the connection gone and say so
        // before the process ends: one line, and a thread that comes second
        // waits for it to be written before its exit.
        static std::once_flag told;
        std::call_once(told, [&message] {
            QString why = message.left(message.indexOf(QLatin1String(". ")));
            why[0] = why[0].toLower();
            std::fprintf(stderr, "rollumo: lost the display: %s\n", qPrintable(why));
        });
        return;
    }
    if (beforeLost) beforeLost(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void watchForLostDisplay() { beforeLost = qInstallMessageHandler(onLostDisplay); }

DisplayFailureGuard::DisplayFailureGuard()
{
    firstReason.clear();
    previous_ = qInstallMessageHandler(onMessage);
    outer = previous_;
}

DisplayFailureGuard::~DisplayFailureGuard()
{
    qInstallMessageHandler(previous_);
    outer = nullptr;
}

Result<void> displayGiven(bool displayNamed)
{
    if (displayNamed || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return {};
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return {};
    return failure("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

void reportNoDisplay(const std::string& why)
{
    // The reason may name the display as given (-display, $DISPLAY).
    std::fprintf(stderr, "rollumo: cannot open a display: %s\n", escapedForTerminal(why).c_str());
}

} // namespace rollumo
