#include "script/recorder.h"

#include "script/checkpoint.h"
#include "script/modifier_words.h"
#include "script/value_text.h"

#include <ctime>

namespace rollumo {

Recorder::Recorder(Program& program, std::unique_ptr<LineSink> file, std::ostream& err)
    : program_(program), file_(std::move(file)), err_(err)
{
    program_.lifecycle.observe(*this);
}

Recorder::~Recorder()
{
    writeTicks();
    program_.lifecycle.stopObserving(*this);
}

void Recorder::finish()
{
    writeTicks();
    if (!program_.lifecycle.ended()) write(checkpointLine(program_));
}

void Recorder::writeHeader(std::string_view version, std::string_view options)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[40];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S%z", &local);
    write(joined("# recorded by rollumo ", version));
    write(joined("# date: ", date));
    write(joined("# options:", options.empty() ? "" : " ", options));
}

void Recorder::write(std::string_view line)
{
    if (!file_) return;
    const auto written = file_->writeLine(line);
    if (written) return;
    err_ << "rollumo: recording to " << escapedForTerminal(file_->path()) << " stopped: " << written.why() << '\n';
    file_.reset();
}

void Recorder::writeTicks()
{
    if (!run_) return;
    const TickRun run = *run_;
    run_.reset();
    const std::string count = std::to_string(run.count);
    const bool gameTimer = run.screen == &program_.frmgame && run.timer == program_.frmgame.find("gametimer");
    if (gameTimer) return write(joined("tick ", count));
    write(joined("tick ", run.screen->name(), ".", run.screen->layoutControls()[run.timer].name, " ", count));
}

std::string Recorder::eventLine(const LifecycleEvent& e) const
{
    using Kind = LifecycleEvent::Kind;
    switch (e.kind) {
    case Kind::Click: return joined("click ", e.screen.name(), ".", e.screen.layoutControls()[e.control].name);
    case Kind::Close: return joined("close ", e.screen.name());
    case Kind::KeyDown:
    case Kind::KeyUp: {
        return joined(e.kind == Kind::KeyDown ? "keydown " : "keyup ", std::to_string(e.keyCode),
                      modifierWords(e.shift));
    }
    case Kind::Tick: break;
    }
    return {};
}

void Recorder::delivering(const LifecycleEvent& event)
{
    if (!file_) return;
    courseBefore_ = courseOf(program_);
    // Only a button or a window's close ends the program; a snapshot of
    // the state is taken now, and written if it does.
    if (event.kind == LifecycleEvent::Kind::Click || event.kind == LifecycleEvent::Kind::Close)
        stateBefore_ = checkpointLine(program_);
}

void Recorder::handled(const LifecycleEvent& event)
{
    if (!file_) return;
    const Lifecycle& life = program_.lifecycle;
    const bool turned = courseOf(program_) != courseBefore_;
    if (event.kind == LifecycleEvent::Kind::Tick) {
        if (run_ && run_->screen == &event.screen && run_->timer == event.control) ++run_->count;
        else {
            writeTicks();
            run_ = TickRun{&event.screen, event.control, 1};
        }
        if (turned) writeTicks();
    } else {
        writeTicks();
        if (life.ended() && !life.fatal() && !stateBefore_.empty()) write(stateBefore_);
        write(eventLine(event));
    }
    if (turned) write(checkpointLine(program_));
    stateBefore_.clear();
}

} // namespace rollumo
