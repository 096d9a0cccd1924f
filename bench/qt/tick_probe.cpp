// The game as it runs for the player, with one line per tick of the play
// screen's timer on standard output: when it was due and when it ran
// (nanoseconds on the timers' clock) and how many ticks a late wake-up
// dropped. Used by session.sh to measure the pace; not part of the game.
#include "qt/application_setup.h"
#include "qt/qt_host.h"
#include "shell/program.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    rollumo::prepareApplication(app);

    rollumo::QtHost host([](int exitCode) { QCoreApplication::exit(exitCode); });
    rollumo::Program program(host);
    host.attach(program);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);   // the script may stop us at any time
    host.setTickObserver([&](const rollumo::QtHost::TickRecord& r) {
        if (r.screen == &program.frmgame)
            std::printf("tick %lld %lld %d\n", static_cast<long long>(r.due), static_cast<long long>(r.ran),
                        r.dropped);
    });
    program.start();
    if (host.ended()) return host.exitCode();
    return app.exec();
}
