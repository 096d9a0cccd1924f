// Records the live session as a script that rollumo-sim runs: a line for
// each event the lifecycle handled, in its order, with a run of ticks of
// one timer as one tick line. A checkpoint of the whole state follows each
// event that turns the game's course (a life lost or gained, a square
// collected, a level changed, a game ended), each run of a timer other
// than the play screen's, and the event that ends the program; the state
// just before that last event is written too. Each step (a line and its
// checkpoint) is written in one write, so a file cut short by a kill or a
// full disk ends on a whole step.
#pragma once

#include "program/program.h"
#include "script/checkpoint.h"
#include "script/line_sink.h"
#include "shell/event_observer.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace rollumo {

class Recorder final : public EventObserver {
public:
    // Watches `program`'s lifecycle from now on. When a write fails the
    // recording stops with one line on `err`; the game goes on.
    Recorder(Program& program, std::unique_ptr<LineSink> file, std::ostream& err);
    // Writes the last run of ticks.
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The comment lines a recording starts with: who wrote it, when, and
    // the options the game was started with.
    void writeHeader(std::string_view version, std::string_view options);

    // The recording ends with the program still running (a signal ended
    // the game): the last run of ticks, then a checkpoint of where the game
    // stands, so that the recording verifies to the moment it ended.
    void finish();

    bool stopped() const { return !file_; }

    // A script's set line, in a recording of a replay: it changes the
    // game as an event does. Told before it runs (`done` false), which
    // ends a run of ticks, and after it wrote its value (`done` true).
    void scriptSet(std::string_view line, bool done);

    void delivering(const LifecycleEvent& event) override;
    void handled(const LifecycleEvent& event) override;
    void unloading(const Screen& screen) override;

private:
    struct TickRun {
        const Screen* screen;
        std::size_t timer;
        long long count;
    };

    // Writes the step, its lines each with a newline, and empties it.
    void write(std::string& step);
    // Adds the run of ticks to the step, with the checkpoint that follows
    // a run of another timer than the play screen's.
    void endRun(std::string& step);
    void addLine(std::string& step, std::string_view line) const;
    // A run of the play screen's gametimer, whose turns have checkpoints.
    bool playTicks(const TickRun& run) const;
    std::string eventLine(const LifecycleEvent& event) const;

    Program& program_;
    std::unique_ptr<LineSink> file_;
    std::ostream& err_;
    std::optional<TickRun> run_;
    CheckpointState state_;
    std::string stateBefore_; // before a click or a close, which may end the program
    Course courseBefore_{};
    bool unchecked_ = false; // events written since the last checkpoint
};

} // namespace rollumo
