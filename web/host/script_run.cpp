/*
 * Runs a script text in a Simulation of its own, with string streams for its input, output and
 * errors.
 */
#include "web/host/script_run.h"

#include "script/simulation.h"

#include <sstream>

namespace rollumo {

ScriptOutcome runScript(std::string_view text, const std::string& name, bool verify)
{
    std::istringstream in{std::string(text)};
    std::ostringstream out;
    std::ostringstream err;
    int code = 0;
    {
        // The inner block ends sim before the streams are read, so text written during its
        // destruction would be included too.
        Simulation sim(out, err);
        sim.runner.nameInput("rollumo-sim", name);
        if (verify) {
            sim.runner.verifyCheckpoints(name);
            sim.runner.requireLineEnds(true);
        }
        // A file: read in blocks, and read past the end of the program.
        sim.runner.flushEachLine(false);
        sim.runner.readPastEnd(true);
        sim.runner.runAll(in);
        sim.runner.tellHiddenErrors();
        code = sim.runner.exitCode();
    }
    return {out.str(), err.str(), code};
}

} // namespace rollumo
