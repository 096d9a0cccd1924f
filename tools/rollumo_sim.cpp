// rollumo-sim: plays the game without windows, driven by a script
// (standard input when no file is named), tick by tick.
#include "app_info.h"
#include "script/script_file.h"
#include "script/simulation.h"
#include "script/value_text.h"
#include "tools/file_output.h"
#include "tools/sim_command_line.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A regular file (or a disk) is read and answered in large blocks; from
// anything else, a pipe, a socket or a terminal, another program or a
// person may be waiting for each line's answer before writing the next.
bool waitsForAnswers(const struct stat& st) { return !S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode); }

} // namespace

int main(int argc, char** argv)
{
    using rollumo::SimCommandLine;
    std::ios::sync_with_stdio(false);
    const SimCommandLine line = rollumo::parseSimCommandLine({argv + 1, argv + argc});
    switch (line.action) {
    case SimCommandLine::Action::Help: std::cout << rollumo::simHelpText(); return 0;
    case SimCommandLine::Action::Version: std::cout << "rollumo-sim " << rollumo::app::version << '\n'; return 0;
    case SimCommandLine::Action::Bad: std::cerr << line.message << '\n'; return 2;
    case SimCommandLine::Action::Solve: return rollumo::runSolve(line.solve, std::cout, std::cerr);
    case SimCommandLine::Action::Run: break;
    }

    const bool fromStdin = line.script.empty() || line.script == "-";
    const std::string inputName = fromStdin ? "-" : line.script;
    std::optional<rollumo::Result<std::ifstream>> file;
    struct stat input {};
    bool terminal = false;
    if (fromStdin) {
        ::fstat(STDIN_FILENO, &input);
        terminal = ::isatty(STDIN_FILENO) == 1;
    } else {
        file.emplace(rollumo::openScript(line.script));
        if (!*file) {
            std::cerr << "rollumo-sim: cannot read " << rollumo::escapedForTerminal(line.script) << ": " << file->why()
                      << '\n';
            return 2;
        }
        // A named FIFO, or the /dev/fd path of a pipe, is a pipe too.
        ::stat(line.script.c_str(), &input);
    }
    rollumo::FileOutput stdoutBuffer(STDOUT_FILENO);
    std::ostream out(&stdoutBuffer);
    rollumo::Simulation sim(out, std::cerr);
    sim.runner.nameInput("rollumo-sim", inputName);
    if (line.verify) {
        sim.runner.verifyCheckpoints(inputName);
        sim.runner.requireLineEnds(true);
    }
    sim.runner.flushEachLine(waitsForAnswers(input));
    sim.runner.readPastEnd(!terminal);
    sim.runner.runAll(fromStdin ? static_cast<std::istream&>(std::cin) : **file);
    sim.runner.tellHiddenErrors();
    out.flush();
    if (!stdoutBuffer.failure().empty()) {
        std::cerr << "rollumo-sim: write error: " << stdoutBuffer.failure() << '\n';
        return 2;
    }
    return sim.runner.exitCode();
}
