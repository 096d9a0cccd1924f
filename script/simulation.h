// The game without windows, as rollumo-sim and the tests run it: the
// program on the headless host, started as the game starts, and the
// script interpreter on it.
#pragma once

#include "program/program.h"
#include "script/headless_host.h"
#include "script/script.h"

#include <ostream>

namespace rollumo {

struct Simulation {
    // Events and output go to `out`, error lines to `err`; the start
    // screen is shown at once.
    Simulation(std::ostream& out, std::ostream& err);

    HeadlessHost host;
    Program program{host};
    ScriptRunner runner;
};

} // namespace rollumo
