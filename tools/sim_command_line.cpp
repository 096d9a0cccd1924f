#include "tools/sim_command_line.h"

#include "script/script.h"
#include "script/value_text.h"

namespace rollumo {

namespace {

constexpr std::string_view kHelpHead = R"(Usage: rollumo-sim [OPTION]... [SCRIPT]
  or:  rollumo-sim --verify FILE
  or:  rollumo-sim --solve DIFFICULTY
Play Rollumo without windows, driven by a script: one command per line, read
from SCRIPT, or from standard input when SCRIPT is - or not given. The game
starts as in its windows, with the start screen shown; time passes only
through tick. Blank lines and lines starting with # are skipped.

Options:
  -h, --help         print this help and exit
      --version      print the version and exit
      --verify FILE  run FILE, a recording made by rollumo --record, and
                     compare each checkpoint in it with the state reached
                     here; the first difference is printed as
                     verify: line N: NAME recorded VALUE, replayed VALUE
      --solve DIFFICULTY
                     search the best winning route at DIFFICULTY (easy,
                     medium, hard or impossible): the most squares, then the
                     most lives left, then the fewest ticks; print it as a
                     script that ends on a checkpoint of the win
      --no-timing    with --solve: leave the search's time out of the
                     route's comments, so that the same program prints the
                     same bytes every time

)";

// The commands' rows come from the interpreter's own table.

constexpr std::string_view kHelpTail = R"(
Events are printed on standard output as they happen: event: load S,
event: show S, event: unload S, event: msgbox "TEXT" "TITLE" STYLE (answered
OK at once) and event: end. A bad line prints error: line N: REASON on
standard error and is skipped; a command after the event that ends the
program is one (the program has ended). What messages echo of the input
has its control characters and bytes that are not UTF-8 escaped (\u001b,
\x9b). Read from a pipe or a terminal, each line runs as soon as it has
arrived, and its output is written before the next line is waited for.

Exit status:
  0  every line ran (with --solve: a route was printed)
  1  with --solve: no route wins; one line says what could not be reached
  2  a line was an error, the command line or SCRIPT was bad, or standard
     output could not be written
  3  the game stopped with a fatal error (fatal: MESSAGE)
  4  with --verify: a checkpoint differed, a turn of the game (a life, a
     square, a level, the end of a game or of the program) had no
     checkpoint after it, or FILE has none (verify: FILE has no checkpoint)
)";

} // namespace

std::string simHelpText() { return joined(kHelpHead, ScriptRunner::commandHelp(), kHelpTail); }

SimCommandLine parseSimCommandLine(std::span<const char* const> args)
{
    SimCommandLine out;
    const auto bad = [&](std::string message) {
        out.action = SimCommandLine::Action::Bad;
        out.message = std::move(message);
        return out;
    };
    bool haveScript = false;
    bool optionsEnded = false;
    bool noTiming = false;
    std::string_view verifyFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            if (arg == "-h" || arg == "--help") {
                out.action = SimCommandLine::Action::Help;
                return out;
            }
            if (arg == "--version") {
                out.action = SimCommandLine::Action::Version;
                return out;
            }
            if (arg == "--verify" || arg.starts_with("--verify=")) {
                if (out.verify) return bad("rollumo-sim: --verify is given twice");
                out.verify = true;
                if (arg != "--verify") {
                    verifyFile = arg.substr(std::string_view("--verify=").size());
                } else if (++i < args.size()) {
                    verifyFile = args[i];
                } else {
                    return bad("rollumo-sim: --verify needs a FILE (try 'rollumo-sim --help')");
                }
                continue;
            }
            if (arg == "--no-timing") {
                noTiming = true;
                continue;
            }
            if (auto solve = readSolveOption(args, i)) {
                if (!*solve) return bad(solve->why());
                out.action = SimCommandLine::Action::Solve;
                out.solve = std::move(**solve);
                continue;
            }
            return bad(
                joined("rollumo-sim: unknown option '", escapedForTerminal(arg), "' (try 'rollumo-sim --help')"));
        }
        if (haveScript) return bad("usage: rollumo-sim [OPTION]... [SCRIPT]");
        out.script = arg;
        haveScript = true;
    }
    if (out.action == SimCommandLine::Action::Solve && (haveScript || out.verify))
        return bad("usage: rollumo-sim --solve DIFFICULTY [--no-timing]");
    if (noTiming && out.action != SimCommandLine::Action::Solve)
        return bad("rollumo-sim: --no-timing needs --solve (try 'rollumo-sim --help')");
    out.solve.timed = !noTiming;
    if (out.verify) {
        // The recording is the script.
        if (haveScript) return bad("usage: rollumo-sim --verify FILE");
        out.script = verifyFile;
    }
    return out;
}

} // namespace rollumo
