#include "qt/replay/replay.h"

#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/replay/arriving_script.h"
#include "qt/replay/window_pictures.h"
#include "script/value_text.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>

namespace rollumo {

Replay::Replay(QtHost& host, Program& program, std::unique_ptr<std::istream> script, std::string name, double speed,
               std::optional<std::string> picturePrefix)
    : host_(host), program_(program), script_(std::move(script)), runner_(program, std::cout, std::cerr),
      pace_(speed, [&host] { return host.clockNanos(); }), picturePrefix_(std::move(picturePrefix))
{
    runner_.setPace(&pace_);
    runner_.nameInput("rollumo", name);
    runner_.requireLineEnds(true);
    runner_.onReadFailure([this, name = std::move(name)](std::string_view why) {
        std::cerr << "rollumo: cannot read " << escapedForTerminal(name) << ": " << why << '\n';
        // What the script would have done next is lost: no picture, and
        // no player taking over a game half played.
        readFailed_ = true;
        QCoreApplication::exit(2);
    });
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &Replay::step);
    if (auto* arriving = dynamic_cast<ArrivingScript*>(script_->rdbuf()))
        connect(arriving, &ArrivingScript::arrived, this, [this] {
            if (!wake_.isActive()) wake_.start(0);
        });
}

int Replay::boxMs(double speed)
{
    if (!(speed > 0)) return 0;
    return static_cast<int>(std::lround(std::min(1000 / speed, static_cast<double>(INT_MAX))));
}

void Replay::start() { wake_.start(0); }

void Replay::wakeIn(ReplayPace::Nanos wait)
{
    // Whole milliseconds, rounded up: never before the tick is due. A
    // wait longer than a timer holds wakes early and waits again.
    constexpr ReplayPace::Nanos kLongest = ReplayPace::Nanos{INT_MAX} * 1'000'000;
    wait = std::clamp<ReplayPace::Nanos>(wait, 0, kLongest - 999'999);
    wake_.start(static_cast<int>((wait + 999'999) / 1'000'000));
}

void Replay::step()
{
    if (!playing_) return;
    pace_.beginSlice();
    while (!runner_.stopped() && !readFailed_) {
        runner_.continueTicks();
        if (runner_.ticking()) return wakeIn(pace_.wait());
        if (pace_.sliceOver()) return wakeIn(0);
        // A line on its way from a pipe: woken again once it has come.
        if (!runner_.nextLineArrived(*script_)) return;
        if (!runner_.runNext(*script_)) return finish();
        // A set line changes the model outside any event.
        if (!program_.lifecycle.ended()) host_.repaint();
    }
}

void Replay::finish()
{
    if (readFailed_) return;
    if (!picturePrefix_) return stop(); // the player takes over
    const auto written = writeWindowPictures(host_, program_, *picturePrefix_);
    picturesWritten_ = written.ok();
    if (!written) std::cerr << "rollumo: " << written.why() << '\n';
    QCoreApplication::exit(picturesWritten_ ? 0 : 1);
}

void Replay::stop()
{
    if (!playing_) return;
    playing_ = false;
    wake_.stop();
    host_.setScripted(false);
    if (takesOver_) takesOver_();
}

int Replay::exitCode(int gameExitCode)
{
    if (readFailed_) return 2;
    if (gameExitCode != 0) return gameExitCode;
    if (picturePrefix_ && !picturesWritten_) {
        if (const auto line = runner_.endLine())
            std::cerr << "rollumo: --screenshot: the script ended the program at line " << *line
                      << ", so no window is left to picture\n";
        else std::cerr << "rollumo: --screenshot: the game ended before the script did\n";
        return runner_.anyError() ? 2 : 1;
    }
    return runner_.anyError() ? 2 : 0;
}

} // namespace rollumo
