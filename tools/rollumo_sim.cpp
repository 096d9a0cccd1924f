// rollumo-sim: plays the game without windows, driven by a script
// (standard input when no file is named), tick by tick.
#include "app_info.h"
#include "script/script_file.h"
#include "script/simulation.h"
#include "tools/file_output.h"
#include "tools/sim_command_line.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    using rollumo::SimCommandLine;
    std::ios::sync_with_stdio(false);
    const SimCommandLine line = rollumo::parseSimCommandLine({argv + 1, argv + argc});
    switch (line.action) {
    case SimCommandLine::Action::Help: std::cout << rollumo::simHelpText; return 0;
    case SimCommandLine::Action::Version: std::cout << "rollumo-sim " << rollumo::app::version << '\n'; return 0;
    case SimCommandLine::Action::Bad: std::cerr << line.message << '\n'; return 2;
    case SimCommandLine::Action::Solve: return rollumo::runSolve(line.solve, std::cout, std::cerr);
    case SimCommandLine::Action::Run: break;
    }

    const bool fromStdin = line.script.empty() || line.script == "-";
    std::ifstream file;
    std::string why;
    if (!fromStdin && !rollumo::openScript(line.script, file, why)) {
        std::cerr << "rollumo-sim: cannot read " << line.script << ": " << why << '\n';
        return 2;
    }
    rollumo::FileOutput stdoutBuffer(STDOUT_FILENO);
    std::ostream out(&stdoutBuffer);
    rollumo::Simulation sim(out, std::cerr);
    if (line.verify) sim.runner.verifyCheckpoints();
    sim.runner.runAll(fromStdin ? static_cast<std::istream&>(std::cin) : file);
    out.flush();
    if (stdoutBuffer.error()) {
        std::cerr << "rollumo-sim: write error: " << std::strerror(stdoutBuffer.error()) << '\n';
        return 2;
    }
    return sim.runner.exitCode();
}
