/*
 * Runs the game from command line to exit code. Help, version and bad arguments are answered
 * before any Qt application exists, so they need no display. After that the order matters:
 * environment, application, host, program, the caller's hook, start, event loop.
 */
#include "qt/run_game.h"

#include "app_info.h"
#include "program/program.h"
#include "qt/application_setup.h"
#include "qt/command_line.h"
#include "qt/display_failure.h"
#include "qt/qt_host.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace rollumo {

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList out;
    for (int i = 0; i < argc; ++i) out << QString::fromLocal8Bit(argv[i]);
    return out;
}

} // namespace

int runGame(int argc, char** argv, const std::function<void(QtHost&, Program&)>& beforeStart)
{
    const GameCommandLine line = parseGameCommandLine(argumentsOf(argc, argv));
    switch (line.action) {
    case GameCommandLine::Action::Help: std::fputs(gameHelpText, stdout); return 0;
    case GameCommandLine::Action::Version:
        std::printf("rollumo %.*s\n", static_cast<int>(app::version.size()), app::version.data());
        return 0;
    case GameCommandLine::Action::Bad: std::fprintf(stderr, "%s\n", line.message.c_str()); return 2;
    case GameCommandLine::Action::Run: break;
    }
    // Asked before QApplication is built, since Qt aborts the process when it cannot open a
    // display.
    if (const auto why = missingDisplay(line.options.displayNamed)) {
        reportNoDisplay(*why);
        return 1;
    }
    // Qt reads this variable while the application is constructed; set later it would change
    // nothing.
    if (line.options.scale) qputenv("QT_SCALE_FACTOR", QByteArray::number(*line.options.scale));

    QCoreApplication::setApplicationName("rollumo");
    QCoreApplication::setApplicationVersion(QString::fromUtf8(app::version.data(), app::version.size()));
    // Declared outside the block so that the application outlives the guard, which covers its
    // construction alone.
    std::unique_ptr<QApplication> app;
    {
        const DisplayFailureGuard guard;
        app = std::make_unique<QApplication>(argc, argv);
    }
    QGuiApplication::setDesktopFileName(QString::fromUtf8(app::id.data(), app::id.size()));
    prepareApplication(*app);

    QtHost host([](int exitCode) { QCoreApplication::exit(exitCode); });
    // The program is built on the host, so it is declared after it and destroyed before it.
    Program program(host);
    host.attach(program);
    if (beforeStart) beforeStart(host, program);
    program.start();
    // The program may have ended before the loop ever ran.
    if (host.ended()) return host.exitCode();
    return QApplication::exec();
}

} // namespace rollumo
