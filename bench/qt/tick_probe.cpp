// The game as it runs for the player, with one line per tick of the play
// screen's timer on standard output: when it was due and when it ran
// (nanoseconds on the timers' clock) and how many ticks a late wake-up
// dropped. Used by session.sh to measure the pace; not part of the game.
#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/launch/run_game.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // the script may stop us at any time
    return rollumo::runGame(argc, argv, [](rollumo::QtHost& host, rollumo::Program& program) {
        host.setTickObserver([&program](const rollumo::QtHost::TickRecord& r) {
            if (r.screen == &program.frmgame)
                std::printf("tick %lld %lld %d\n", static_cast<long long>(r.due), static_cast<long long>(r.ran),
                            r.dropped);
        });
    });
}
