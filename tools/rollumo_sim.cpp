// rollumo-sim: plays the game without windows, driven by a script
// (standard input when no file is named), tick by tick.
#include "app_info.h"
#include "script/ending_signals.h"
#include "script/simulation.h"
#include "script/value_text.h"
#include "tools/file_input.h"
#include "tools/file_output.h"
#include "tools/sim_command_line.h"

#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A regular file (or a disk) is read and answered in large blocks; from
// anything else, a pipe, a socket or a terminal, another program or a
// person may be waiting for each line's answer before writing the next.
bool waitsForAnswers(const struct stat& st) { return !S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode); }

// Every tick is a moment a signal may end the run: a tick line can run
// for a long time.
struct EndingPace final : rollumo::TickPace {
    bool due(const rollumo::Screen&, std::size_t) override
    {
        if (const int signal = rollumo::ending_signals::received()) throw rollumo::EndedBySignal{signal};
        return true;
    }
};

} // namespace

// The check cannot tell that Result's accessors are used only after the
// test of which one it holds.
int main(int argc, char** argv) // NOLINT(bugprone-exception-escape)
{
    using rollumo::SimCommandLine;
    namespace signals = rollumo::ending_signals;
    std::ios::sync_with_stdio(false);
    signals::install();
    rollumo::FileOutput stdoutBuffer(STDOUT_FILENO);
    std::ostream out(&stdoutBuffer);
    // Output that could not be written makes the run a failure.
    const auto finished = [&](int exitCode) {
        out.flush();
        if (stdoutBuffer.failure().empty()) return exitCode;
        std::cerr << "rollumo-sim: write error: " << stdoutBuffer.failure() << '\n';
        return 2;
    };
    const SimCommandLine line = rollumo::parseSimCommandLine({argv + 1, argv + argc});
    switch (line.action) {
    case SimCommandLine::Action::Help: out << rollumo::simHelpText(); return finished(0);
    case SimCommandLine::Action::Version: out << "rollumo-sim " << rollumo::app::version << '\n'; return finished(0);
    case SimCommandLine::Action::Bad: std::cerr << line.message << '\n'; return 2;
    case SimCommandLine::Action::Solve: {
        // Nothing is printed before the search is over: a signal meanwhile
        // has nothing to finish.
        signals::endAtOnce(true);
        const int solved = rollumo::runSolve(line.solve, out, std::cerr);
        signals::endAtOnce(false);
        const int exitCode = finished(solved);
        return signals::received() ? signals::exitStatus() : exitCode;
    }
    case SimCommandLine::Action::Run: break;
    }

    const bool fromStdin = line.script.empty() || line.script == "-";
    const std::string inputName = fromStdin ? "-" : line.script;
    int fd = STDIN_FILENO;
    struct stat input {};
    bool terminal = false;
    if (!fromStdin) {
        const auto opened = rollumo::FileInput::open(line.script);
        if (!opened) {
            std::cerr << "rollumo-sim: cannot read " << rollumo::escapedForTerminal(line.script) << ": " << opened.why()
                      << '\n';
            return 2;
        }
        fd = *opened;
    }
    ::fstat(fd, &input);
    terminal = ::isatty(fd) == 1;
    rollumo::FileInput inputBuffer(fd);
    std::istream in(&inputBuffer);
    rollumo::Simulation sim(out, std::cerr);
    EndingPace pace;
    sim.runner.setPace(&pace);
    sim.runner.nameInput("rollumo-sim", inputName);
    if (line.verify) {
        sim.runner.verifyCheckpoints(inputName);
        sim.runner.requireLineEnds(true);
    }
    sim.runner.flushEachLine(waitsForAnswers(input));
    sim.runner.readPastEnd(!terminal);
    try {
        sim.runner.runAll(in);
    } catch (const rollumo::EndedBySignal& ended) {
        // What the run has printed so far is kept.
        finished(0);
        return 128 + ended.signal;
    }
    sim.runner.tellHiddenErrors();
    return finished(sim.runner.exitCode());
}
