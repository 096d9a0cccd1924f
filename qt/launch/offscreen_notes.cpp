#include "qt/launch/offscreen_notes.h"

#include "script/value_text.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace rollumo {

namespace {

QtMessageHandler g_previous = nullptr;

void dropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    // Qt picks a runtime directory of its own when the session has none;
    // nothing the player did, and nothing goes wrong.
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (g_previous) g_previous(type, context, message);
    else std::fprintf(stderr, "%s\n", escapedForTerminal(message.toStdString()).c_str());
}

} // namespace

void quietOffscreenNotes() { g_previous = qInstallMessageHandler(dropOffscreenNotes); }

} // namespace rollumo
