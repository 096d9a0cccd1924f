// Runs a script through rollumo-sim's interpreter, in process, and keeps
// what it printed on each stream and the exit code it would end with.
#pragma once

#include "script/simulation.h"

#include <sstream>
#include <string>
#include <string_view>

namespace rollumo::test {

struct SimRun {
    std::string out;
    std::string err;
    int exit = 0;

    // Whether the stream holds this exact line.
    static bool holds(const std::string& stream, std::string_view line)
    {
        std::istringstream in(stream);
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        return false;
    }
};

inline SimRun runScript(std::istream& in)
{
    std::ostringstream out, err;
    Simulation sim(out, err);
    sim.runner.runAll(in);
    return {out.str(), err.str(), sim.runner.exitCode()};
}

inline SimRun runScript(const std::string& script)
{
    std::istringstream in(script);
    return runScript(in);
}

} // namespace rollumo::test
