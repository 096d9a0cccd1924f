#include "qt/replay/replay.h"

#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/replay/window_pictures.h"

#include <QCoreApplication>

#include <cmath>
#include <iostream>

namespace rollumo {

Replay::Replay(QtHost& host, Program& program, std::string script, double speed,
               std::optional<std::string> picturePrefix)
    : host_(host), program_(program), script_(std::move(script)), runner_(program, std::cout, std::cerr),
      pace_(speed, [&host] { return host.clockNanos(); }), picturePrefix_(std::move(picturePrefix))
{
    runner_.setPace(&pace_);
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &Replay::step);
}

int Replay::boxMs(double speed) { return speed > 0 ? static_cast<int>(std::lround(1000 / speed)) : 0; }

void Replay::start() { wake_.start(0); }

void Replay::wakeIn(ReplayPace::Nanos wait)
{
    // Whole milliseconds, rounded up: never before the tick is due.
    wake_.start(wait <= 0 ? 0 : static_cast<int>((wait + 999'999) / 1'000'000));
}

void Replay::step()
{
    pace_.beginSlice();
    while (!runner_.stopped()) {
        runner_.continueTicks();
        if (runner_.ticking()) return wakeIn(pace_.wait());
        if (pace_.sliceOver()) return wakeIn(0);
        if (!runner_.runNext(script_)) return finish();
        // A set line changes the model outside any event.
        if (!program_.lifecycle.ended()) host_.repaint();
    }
}

void Replay::finish()
{
    if (!picturePrefix_) {
        host_.setScripted(false); // the player takes over
        return;
    }
    std::string why;
    picturesWritten_ = writeWindowPictures(host_, program_, *picturePrefix_, why);
    if (!picturesWritten_) std::cerr << "rollumo: " << why << '\n';
    QCoreApplication::exit(picturesWritten_ ? 0 : 1);
}

int Replay::exitCode(int gameExitCode)
{
    if (gameExitCode != 0) return gameExitCode;
    if (picturePrefix_ && !picturesWritten_) {
        std::cerr << "rollumo: --screenshot: the game ended before the script did\n";
        return 1;
    }
    return runner_.anyError() ? 2 : 0;
}

} // namespace rollumo
