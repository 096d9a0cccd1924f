// Rollumo: the game in its windows.
#include "qt/application_setup.h"
#include "qt/qt_host.h"
#include "shell/program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    rollumo::prepareApplication(app);

    rollumo::QtHost host([](int exitCode) { QCoreApplication::exit(exitCode); });
    rollumo::Program program(host);
    host.attach(program);
    program.start();
    // The program may have ended before the loop ever ran.
    if (host.ended()) return host.exitCode();
    return app.exec();
}
