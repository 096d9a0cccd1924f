// rollumo-sim's interpreter: runs script commands against a live program,
// one per line, whatever host shows it (none for rollumo-sim, the windows
// for a replay). Time passes only through tick.
#pragma once

#include "program/program.h"
#include "script/line_reader.h"
#include "shell/result.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rollumo {

// Paces the ticks of a tick line: asked before each tick whether it may run
// now. A tick that may not waits; the line goes on with continueTicks().
class TickPace {
public:
    virtual ~TickPace() = default;
    virtual bool due(const Screen& screen, std::size_t timer) = 0;
};

class ScriptRunner {
public:
    // Output goes to `out`, error lines to `err`. The program has been
    // started already.
    ScriptRunner(Program& program, std::ostream& out, std::ostream& err);

    // Runs one script line; line numbers count from 1. Once the program
    // has ended, a command is an error; comments are still checkpoints.
    void runLine(std::string_view line, long long lineNumber);
    // Reads and runs the next line of `in`; false at its end, after a read
    // that failed or a line that ran out of memory (each said as an error
    // line). After the line that ends the program, the rest of `in` is
    // read at once (see readPastEnd).
    bool runNext(std::istream& in);
    // Runs every line of a script until its end, the end of the program,
    // what ends runNext, or output that can no longer be written.
    void runAll(std::istream& in);

    // Without a pace every tick of a line runs at once.
    void setPace(TickPace* pace) { pace_ = pace; }
    // A tick line is waiting for its pace; run no other line meanwhile.
    bool ticking() const { return ticking_.has_value(); }
    void continueTicks();

    // Compares each checkpoint comment with the program's own state, and
    // checks that every event that turns the game's course is followed by
    // one; the first failure is reported and stops the run, as does a
    // script without any checkpoint (named `recording` in the message).
    void verifyCheckpoints(std::string recording);
    // For a writer that waits for each answer: the output is flushed
    // before each error line, and before each line is read unless that
    // line has arrived already (its writer did not wait).
    void flushEachLine(bool on) { flushEachLine_ = on; }
    // Whether the input left after the end of the program is read and
    // checked (on by default): a line that would run there is an error.
    // Off for a terminal, where no one types past the end.
    void readPastEnd(bool on) { readPastEnd_ = on; }

    // A read that fails is told to `report` with its reason, instead of as
    // an error line of the script: for a program that names the file in
    // its own message. The run is an error still.
    void onReadFailure(std::function<void(std::string_view why)> report) { onReadFailure_ = std::move(report); }
    // The line whose event ended the program, once one has.
    std::optional<long long> endLine() const { return endLine_; }

    bool stopped() const { return program_.lifecycle.ended() || verifyFailed_; }
    // Bytes read so far from the input runNext reads.
    std::uint64_t bytesRead() const { return reader_ ? reader_->bytesRead() : 0; }
    // 4 after verifying failed, 3 after a fatal error, otherwise 2 when any
    // line was an error, else 0.
    int exitCode() const;
    bool anyError() const { return anyError_; }

    Program& program() { return program_; }

    // The script language as --help describes it: every command's usage
    // and meaning, one table row per form.
    static std::string commandHelp();

    struct Command;

private:
    struct Ticking {
        Screen* screen;
        std::size_t timer;
        long long times;
        long long done;
        long long line;
    };
    // An event that turned the game's course, as verifying tells it.
    struct Turn {
        long long line;
        std::string what;
    };

    static const std::vector<Command>& commands();
    // The commands' handlers: each gets the words after the command's name.
    Result<void> click(const Command& c, std::string_view args, long long n);
    Result<void> key(const Command& c, std::string_view args, long long n);
    Result<void> tick(const Command& c, std::string_view args, long long n);
    Result<void> close(const Command& c, std::string_view args, long long n);
    Result<void> set(const Command& c, std::string_view args, long long n);
    Result<void> print(const Command& c, std::string_view args, long long n);
    Result<void> dump(const Command& c, std::string_view args, long long n);

    Result<std::pair<Screen*, std::size_t>> screenControl(std::string_view screenDotControl);
    // Hands an event to the program; verifying, notes whether it turned
    // the game's course. `tick` is the event's place in a tick line.
    template <class Event>
    Delivery deliver(long long lineNumber, Event&& event, const Ticking* tick = nullptr);
    void noCheckpointAfter(Turn turn);
    void fail(long long lineNumber, std::string_view reason);
    void checkpoint(std::string_view comment, long long lineNumber);
    // Reads and runs one line of the bound input; false once it is over.
    bool step();
    void readRest();
    void inputEnded();

    Program& program_;
    std::ostream& out_;
    std::ostream& err_;
    TickPace* pace_ = nullptr;
    std::function<void(std::string_view)> onReadFailure_;
    std::optional<long long> endLine_;
    std::optional<Ticking> ticking_;
    // Buffers its stream (read-ahead), so one reader per stream.
    std::optional<LineReader> reader_;
    const std::istream* readerOf_ = nullptr;
    std::string recording_;
    long long checkpoints_ = 0;
    std::optional<Turn> turn_;      // its checkpoint must be the next line
    std::optional<Turn> unchecked_; // held back until any checkpoint shows
    bool inputOver_ = false;
    bool anyError_ = false;
    bool verifying_ = false;
    bool verifyFailed_ = false;
    bool flushEachLine_ = false;
    bool readPastEnd_ = true;
};

} // namespace rollumo
