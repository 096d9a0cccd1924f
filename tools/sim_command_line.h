// rollumo-sim's command line: what it asks for, and the texts it prints.
#pragma once

#include "tools/sim_solve.h"

#include <span>
#include <string>
#include <string_view>

namespace rollumo {

struct SimCommandLine {
    enum class Action { Run, Help, Version, Bad, Solve };
    Action action = Action::Run;
    std::string script;  // the file to run; empty or "-" for standard input
    bool verify = false; // check the script's checkpoints on the way
    std::string message; // for Bad: the one line for standard error
    SolveOption solve;   // for Solve
};

// The arguments after the program's name.
SimCommandLine parseSimCommandLine(std::span<const char* const> args);

// What --help prints.
std::string simHelpText();

} // namespace rollumo
