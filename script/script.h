// rollumo-sim's interpreter: runs script commands against a live program,
// one per line, whatever host shows it (none for rollumo-sim, the windows
// for a replay). Time passes only through tick.
#pragma once

#include "program/program.h"
#include "script/line_reader.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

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

    // Runs one script line; line numbers count from 1.
    void runLine(std::string_view line, long long lineNumber);
    // Reads and runs the next line of `in`; false at its end, after a read
    // that failed or a line that ran out of memory (each said as an error
    // line).
    bool runNext(std::istream& in);
    // Runs every line of a script until its end, the end of the program,
    // what ends runNext, or output that can no longer be written.
    void runAll(std::istream& in);

    // Without a pace every tick of a line runs at once.
    void setPace(TickPace* pace) { pace_ = pace; }
    // A tick line is waiting for its pace; run no other line meanwhile.
    bool ticking() const { return ticking_.has_value(); }
    void continueTicks();

    // Compares each checkpoint comment with the program's own state; the
    // first difference is reported and stops the run.
    void verifyCheckpoints() { verifying_ = true; }

    bool stopped() const { return program_.lifecycle.ended() || diverged_; }
    // 4 after a checkpoint differed, 3 after a fatal error, otherwise 2
    // when any line was an error, else 0.
    int exitCode() const;
    bool anyError() const { return anyError_; }

    Program& program() { return program_; }

private:
    struct Ticking {
        Screen* screen;
        std::size_t timer;
        long long times;
        long long done;
        long long line;
    };

    void fail(long long lineNumber, std::string_view reason);
    void checkpoint(std::string_view comment, long long lineNumber);

    Program& program_;
    std::ostream& out_;
    std::ostream& err_;
    TickPace* pace_ = nullptr;
    std::optional<Ticking> ticking_;
    // Reads ahead in its stream and keeps where lines end: one per stream.
    std::optional<LineReader> reader_;
    const std::istream* readerOf_ = nullptr;
    bool inputOver_ = false;
    bool anyError_ = false;
    bool verifying_ = false;
    bool diverged_ = false;
};

} // namespace rollumo
