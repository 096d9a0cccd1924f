// Fuzz target over rollumo-sim's interpreter: any bytes as a script. It
// must not crash, and what it prints keeps the tool's contract: exit code
// 3 exactly when a fatal: line was printed, otherwise 2 exactly when an
// error line was, otherwise 0; error lines in rising line order, each
// naming a line the script has, 20 at most and then a count of the rest;
// every line after the one that ended the program that is not blank or a
// comment an error, named where it is among the first 20; both streams
// valid UTF-8 with no C0 control but the line ends, no DEL and no C1
// control, so nothing it echoes can steer a terminal.
#include "contract.h"
#include "script/simulation.h"

#include <cstdint>
#include <sstream>

namespace {

using rollumo::fuzz::broken;
using rollumo::fuzz::kTickBudget;
using rollumo::fuzz::noControlBytes;
using rollumo::fuzz::outputLines;
using rollumo::fuzz::ticksAskedFor;

// The numbers of the lines after the first `end` line of `lines` that are
// neither blank nor comments.
std::vector<long long> commandsAfter(const std::vector<std::string_view>& lines, long long end)
{
    std::vector<long long> out;
    for (auto i = static_cast<std::size_t>(end); i < lines.size(); ++i) {
        std::string_view l = lines[i];
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t' || l.front() == '\r')) l.remove_prefix(1);
        if (!l.empty() && l.front() != '#') out.push_back(static_cast<long long>(i) + 1);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto lines = rollumo::fuzz::scriptLines(input);
    if (rollumo::fuzz::ticksAskedFor(lines, kTickBudget) > kTickBudget) return -1;

    std::ostringstream out, err;
    std::istringstream in(input);
    rollumo::Simulation simulation(out, err);
    rollumo::ScriptRunner& sim = simulation.runner;
    // Line by line, to see where the program ends.
    long long endedAt = 0;
    for (long long n = 1; !sim.stopped() && sim.runNext(in); ++n)
        if (sim.stopped()) endedAt = n;
    sim.tellHiddenErrors();
    const std::string o = out.str(), e = err.str();
    noControlBytes(o, "standard output");
    noControlBytes(e, "standard error");

    const auto outLines = outputLines(o);
    std::size_t fatals = 0;
    for (std::size_t i = 0; i < outLines.size(); ++i) {
        if (!outLines[i].starts_with("fatal: ")) continue;
        ++fatals;
        if (i + 1 != outLines.size()) broken("output after the fatal: line", o);
    }
    const auto errors = rollumo::fuzz::errorLines(outputLines(e), "rollumo-sim: -", lines.size(), e);
    if (endedAt > 0) {
        // Each command after the end is an error, in order, after any
        // errors of the lines up to it; those among the first 20 are shown.
        const auto after = commandsAfter(lines, endedAt);
        const long long total = errors.total();
        if (total < static_cast<long long>(after.size()))
            broken("a line after the end of the program was not an error", e);
        for (std::size_t i = 0; i < after.size(); ++i) {
            const auto at = static_cast<std::size_t>(total) - after.size() + i;
            if (at >= errors.shown.size()) break;
            const std::string want = "rollumo-sim: -:" + std::to_string(after[i]) + ": the program has ended";
            if (errors.shown[at] != want) broken("want " + want, e);
        }
    }
    const int expected = fatals ? 3 : errors.total() > 0 ? 2 : 0;
    if (fatals > 1) broken("more than one fatal: line", o);
    if (sim.exitCode() != expected)
        broken("exit code " + std::to_string(sim.exitCode()) + ", want " + std::to_string(expected), e);
    return 0;
}
