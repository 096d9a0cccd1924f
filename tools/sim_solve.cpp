/*
 * Reads the --solve argument into a SolveOption, then runs the search that it asks for. The word
 * becomes a row of the difficulty table; runSolve plays a headless program to the start at that
 * row, solves from there and prints the route as a script.
 */
#include "tools/sim_solve.h"

#include "script/headless_host.h"
#include "script/value_text.h"
#include "shell/difficulty.h"
#include "solve/route_script.h"
#include "solve/solver.h"

#include <chrono>
#include <sstream>
#include <string_view>

namespace rollumo {

namespace {
constexpr std::string_view kFlag = "--solve";
} // namespace

std::optional<Result<SolveOption>> readSolveOption(std::span<const char* const> args, std::size_t& i)
{
    const std::string_view arg = args[i];
    std::string_view word;
    if (arg == kFlag) {
        if (i + 1 >= args.size())
            return failure("rollumo-sim: --solve needs a DIFFICULTY: easy, medium, hard or impossible");
        // i ends on the last argument read: the word here, the flag itself for --solve=WORD.
        word = args[++i];
    } else if (arg.starts_with("--solve=")) {
        word = arg.substr(kFlag.size() + 1);
    } else {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < kDifficulties.size(); ++k)
        if (word == kDifficulties[k].word) return SolveOption{k, std::string(word)};
    return failure("rollumo-sim: --solve: unknown difficulty '" + escapedForTerminal(word) +
                   "' (easy, medium, hard or impossible)");
}

int runSolve(const SolveOption& option, std::ostream& out, std::ostream& err)
{
    const auto started = std::chrono::steady_clock::now();
    // The host's events go to a stream of their own, so `out` carries nothing but the script.
    std::ostringstream events;
    HeadlessHost host(events);
    Program program(host);
    solve::playToStart(program, option.difficulty);
    const solve::Solution solution = solve::solve(program);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!solution.won) {
        err << solve::noRouteLine(option.word, solution) << '\n';
        return 1;
    }
    // With timed false no seconds are passed on, so the clock's reading stays out of the script.
    const auto script = solve::routeScript(option.difficulty, solution,
                                           {option.word, option.timed ? std::optional(seconds) : std::nullopt});
    if (!script) {
        err << "rollumo-sim: --solve " << option.word << ": " << script.why() << '\n';
        return 1;
    }
    out << *script;
    // Flushed before the test, so that a write that fails late still gives exit code 2.
    out.flush();
    return out ? 0 : 2;
}

} // namespace rollumo
