#include "qt/launch/escaped_messages.h"

#include "script/value_text.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace rollumo {

namespace {

void printEscaped(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // As Qt's own handler lays it out (QT_MESSAGE_PATTERN included).
    const QByteArray line = qFormatLogMessage(type, context, message).toUtf8();
    std::fprintf(stderr, "%s\n", escapedForTerminal({line.constData(), static_cast<std::size_t>(line.size())}).c_str());
    std::fflush(stderr);
}

} // namespace

void escapeQtMessages() { qInstallMessageHandler(printEscaped); }

} // namespace rollumo
