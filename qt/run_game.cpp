#include "qt/run_game.h"

#include "qt/application_setup.h"
#include "qt/qt_host.h"
#include "program/program.h"

#include <QApplication>

namespace rollumo {

int runGame(int argc, char** argv, const std::function<void(QtHost&, Program&)>& beforeStart)
{
    QApplication app(argc, argv);
    prepareApplication(app);

    QtHost host([](int exitCode) { QCoreApplication::exit(exitCode); });
    Program program(host);
    host.attach(program);
    if (beforeStart) beforeStart(host, program);
    program.start();
    // The program may have ended before the loop ever ran.
    if (host.ended()) return host.exitCode();
    return app.exec();
}

} // namespace rollumo
