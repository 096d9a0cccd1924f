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
    if (file_ && run_) {
        // The ticks played since the last event, and where they led.
        std::string step;
        const bool gameTimer = playTicks(*run_);
        endRun(step);
        if (gameTimer) addLine(step, state_.line(program_));
        write(step);
    }
    program_.lifecycle.stopObserving(*this);
}

void Recorder::finish()
{
    // The ticks played since the last event, and where they led, as the
    // last step.
    std::string step;
    const bool gameTicks = run_ && playTicks(*run_);
    endRun(step);
    if (gameTicks || (step.empty() && unchecked_)) addLine(step, state_.line(program_));
    write(step);
}

void Recorder::writeHeader(std::string_view version, std::string_view options)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[40];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string step;
    addLine(step, joined("# recorded by rollumo ", version));
    addLine(step, joined("# date: ", date));
    addLine(step, joined("# options:", options.empty() ? "" : " ", options));
    write(step);
}

void Recorder::addLine(std::string& step, std::string_view line) const
{
    step += line;
    step += '\n';
}

void Recorder::write(std::string& step)
{
    if (!file_ || step.empty()) return;
    // Whether the step leaves events after its last checkpoint.
    const std::size_t lastLine = step.rfind('\n', step.size() - 2);
    unchecked_ = !checkpointJson(std::string_view(step).substr(lastLine == std::string::npos ? 0 : lastLine + 1));
    const auto written = file_->writeStep(step);
    step.clear();
    if (written) return;
    err_ << "rollumo: recording to " << escapedForTerminal(file_->path()) << " stopped: " << written.why() << '\n';
    file_.reset();
}

void Recorder::endRun(std::string& step)
{
    if (!run_) return;
    const TickRun run = *run_;
    run_.reset();
    const std::string count = std::to_string(run.count);
    if (playTicks(run)) return addLine(step, joined("tick ", count));
    addLine(step, joined("tick ", run.screen->name(), ".", run.screen->layoutControls()[run.timer].name, " ", count));
    addLine(step, state_.line(program_));
}

bool Recorder::playTicks(const TickRun& run) const
{
    return run.screen == &program_.frmgame && run.timer == program_.frmgame.find("gametimer");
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
    // Ticks get their text from writeTicks(), which knows the count.
    case Kind::Tick: break;
    }
    return {};
}

void Recorder::scriptSet(std::string_view line, bool done)
{
    if (!file_) return;
    std::string step;
    if (done) {
        addLine(step, line);
        return write(step);
    }
    // What the game did since the last checkpoint is checked before the
    // set may write over it.
    const bool gameTicks = run_ && playTicks(*run_);
    endRun(step);
    if (gameTicks || (step.empty() && unchecked_)) addLine(step, state_.line(program_));
    write(step);
}

void Recorder::delivering(const LifecycleEvent& event)
{
    if (!file_) return;
    // A run of ticks ends at any other event, and is written with the
    // state it led to.
    const bool sameRun = event.kind == LifecycleEvent::Kind::Tick && run_ && run_->screen == &event.screen &&
                         run_->timer == event.control;
    if (!sameRun && run_) {
        std::string step;
        endRun(step);
        write(step);
        if (!file_) return;
    }
    courseBefore_ = courseOf(program_);
    // Only a button or a window's close ends the program; a snapshot of
    // the state is taken now, and written if it does.
    if (event.kind == LifecycleEvent::Kind::Click || event.kind == LifecycleEvent::Kind::Close)
        stateBefore_ = state_.line(program_);
    state_.eventBegins();
}

void Recorder::unloading(const Screen& screen) { state_.unloading(program_, screen); }

void Recorder::handled(const LifecycleEvent& event)
{
    if (!file_) return;
    const Lifecycle& life = program_.lifecycle;
    const bool turned = courseOf(program_) != courseBefore_;
    std::string step;
    if (event.kind == LifecycleEvent::Kind::Tick) {
        if (run_) ++run_->count;
        else run_ = TickRun{&event.screen, event.control, 1};
        // A turn ends the run: its line and the checkpoint go together.
        if (turned) {
            const bool gameTimer = playTicks(*run_);
            endRun(step);
            if (gameTimer) addLine(step, state_.line(program_));
        }
    } else {
        if (life.ended() && !life.fatal() && !stateBefore_.empty()) addLine(step, stateBefore_);
        addLine(step, eventLine(event));
        if (turned) addLine(step, state_.line(program_));
    }
    write(step);
    stateBefore_.clear();
}

} // namespace rollumo
