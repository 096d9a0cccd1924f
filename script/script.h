// rollumo-sim's interpreter: starts the program as the game does and runs
// script commands against it, one per line. Time passes only through tick.
#pragma once

#include "program/program.h"
#include "script/headless_host.h"

#include <istream>
#include <ostream>
#include <string_view>

namespace rollumo {

class ScriptRunner {
public:
    // Output and events go to `out`, error lines to `err`. The start
    // screen is shown at once.
    ScriptRunner(std::ostream& out, std::ostream& err);

    // Runs one script line; line numbers count from 1.
    void runLine(std::string_view line, long long lineNumber);
    // Runs every line of a script until its end, the end of the program,
    // a read that fails, a line that runs out of memory, or output that can
    // no longer be written.
    void runAll(std::istream& in);

    bool stopped() const { return host_.ended(); }
    // 3 after a fatal error, otherwise 2 when any line was an error, else 0.
    int exitCode() const;

    Program& program() { return program_; }

private:
    void fail(long long lineNumber, std::string_view reason);

    std::ostream& out_;
    std::ostream& err_;
    HeadlessHost host_;
    Program program_;
    bool anyError_ = false;
};

} // namespace rollumo
