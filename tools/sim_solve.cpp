#include "tools/sim_solve.h"

#include "script/headless_host.h"
#include "script/value_text.h"
#include "shell/difficulty.h"
#include "solve/route_script.h"
#include "solve/solver.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <new>
#include <sstream>
#include <stdexcept>

namespace rollumo {

Result<SolveOption> solveOption(std::string_view word)
{
    const std::optional<std::size_t> row = difficultyOf(word);
    if (!row) {
        return failure(word.empty() ? "rollumo-sim: --solve needs a DIFFICULTY: " + difficultyWords()
                                    : "rollumo-sim: --solve: unknown difficulty '" + escapedForTerminal(word) + "' (" +
                                          difficultyWords() + ")");
    }
    SolveOption option;
    option.difficulty = *row;
    option.word = std::string(kDifficulties[*row].word);
    return option;
}

Result<std::size_t> solveMiB(std::string_view text)
{
    std::size_t mib = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mib);
    if (ec != std::errc() || end != text.data() + text.size() || mib < 1 || mib > kMaxSolveMiB) {
        return failure("rollumo-sim: --solve-memory " + escapedForTerminal(text) +
                       ": the budget must be a whole number of MiB from 1 to " + std::to_string(kMaxSolveMiB));
    }
    return mib;
}

int runSolve(const SolveOption& option, std::ostream& out, std::ostream& err)
{
    const auto started = std::chrono::steady_clock::now();
    std::ostringstream events;
    HeadlessHost host(events);
    Program program(host);
    solve::playToStart(program, option.difficulty);
    solve::Limits limits;
    limits.memoryBytes = option.mib << 20;
    std::string script;
    try {
        const solve::Solution solution = solve::solve(program, limits);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (solution.overBudget) {
            err << solve::overBudgetLine(option.word, option.mib, solution) << '\n';
            return 3;
        }
        if (!solution.won) {
            err << solve::noRouteLine(option.word, solution) << '\n';
            return 1;
        }
        Result<std::string> route = solve::routeScript(
            option.difficulty, solution, {option.word, option.timed ? std::optional(seconds) : std::nullopt});
        if (!route) throw std::logic_error(route.why());
        script = *std::move(route);
    } catch (const std::bad_alloc&) {
        err << "rollumo-sim: --solve " << option.word << ": out of memory below the search's budget of " << option.mib
            << " MiB\n";
        return 3;
    } catch (const std::exception& e) {
        // The search contradicts itself: a fault of the program, not of the game.
        err << "rollumo-sim: --solve " << option.word << ": internal error: " << e.what() << '\n';
        return 3;
    }
    out << script;
    out.flush();
    return out ? 0 : 2;
}

} // namespace rollumo
