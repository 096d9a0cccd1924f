/*
 * Turns the arguments into a SimCommandLine and puts the help text together. parseSimCommandLine
 * walks the arguments once and returns at once on help, version or the first error. Options may
 * come in any order, so what depends on several of them is kept in locals and checked after the
 * loop. valueOf reads the options that take a value, and solveOption and solveMiB judge two of
 * those values. Nothing is printed here: an error goes back to the caller as the Bad action with
 * its message.
 */
#include "tools/sim_command_line.h"

#include "script/script.h"
#include "script/value_text.h"
#include "shell/difficulty.h"

#include <optional>
#include <utility>

namespace rollumo {

namespace {

// Ends inside a line, at the column of the descriptions, so that the difficulties' words continue
// it; kHelpSolve begins with a space for the same reason.
constexpr std::string_view kHelpUsage = R"(Usage: rollumo-sim [OPTION]... [SCRIPT]
  or:  rollumo-sim --verify FILE
  or:  rollumo-sim --solve DIFFICULTY [--no-timing] [--solve-memory MiB]
Play Rollumo without windows, driven by a script: one command per line, read
from SCRIPT, or from standard input when SCRIPT is - or not given (an empty
SCRIPT or FILE is an error). The game
starts as in its windows, with the start screen shown; time passes only
through tick. Blank lines and lines starting with # are skipped.

Options:
  -h, --help         print this help and exit
      --version      print the version and exit
      --verify FILE  run FILE, a recording made by rollumo --record, and
                     compare each checkpoint in it with the state reached
                     here; the first difference is printed as
                     verify: FILE:N: NAME recorded VALUE, replayed VALUE
      --solve DIFFICULTY
                     search the best winning route at DIFFICULTY, one of
                     )";

// After the difficulties' words.
constexpr std::string_view kHelpSolve = R"( (in any case): the
                     most squares, then the most lives left, then the
                     fewest ticks; print it as a script that ends on a
                     checkpoint of the win
      --no-timing    with --solve: leave the search's time out of the
                     route's comments, so that the same program prints the
                     same bytes every time
      --solve-memory MiB
                     with --solve: what the search may hold, in MiB (default
                     1024); a search that needs more stops (exit 3)

)";

// The commands' rows come from the interpreter's own table.

constexpr std::string_view kHelpTail = R"(
Events are printed on standard output as they happen: event: load S,
event: show S, event: unload S, event: msgbox "TEXT" "TITLE" STYLE (answered
OK at once) and event: end. A bad line prints rollumo-sim: FILE:N: REASON
on standard error (FILE is - for standard input) and is skipped; after 20
such lines the rest are counted in one line at the end. A command after the
event that ends the program is one (the program has ended); with --verify,
so is a last line without its line end (the line has no end). What
messages echo of the input has its control characters and bytes that are
not UTF-8 escaped (\u001b, \x9b). Read from a pipe or a terminal, each
line runs as soon as it has arrived, and its output is written before the
next line is waited for.

Exit status:
  0  every line ran (with --solve: a route was printed)
  1  with --solve: no route wins; one line says what could not be reached,
     and why where the layout alone shows it
  2  a line was an error, the command line or SCRIPT was bad, or standard
     output could not be written
  3  the game stopped with a fatal error (fatal: MESSAGE); with --solve: the
     search needs more than its memory budget, or failed in itself
  4  with --verify: a checkpoint differed, a turn of the game (a life, a
     square, a level, the end of a game or of the program) had no
     checkpoint after it, FILE has none (verify: FILE has no checkpoint),
     or FILE ends after a turn, before its checkpoint (verify: FILE ends
     before its last checkpoint)
  129  SIGHUP ended the run (128 + the signal's number); what it had
     printed is written
  130  SIGINT ended the run, as for SIGHUP
  143  SIGTERM ended the run, as for SIGHUP
)";

// The help spells the default budget out as digits in a literal, so a changed constant stops the
// build here until the text follows.
static_assert(kDefaultSolveMiB == 1024, "the help gives the default budget");

} // namespace

// The pieces fit only in this order: the commands' rows go between the blank line that ends
// kHelpSolve and the one that opens kHelpTail.
std::string simHelpText()
{
    return joined(kHelpUsage, difficultyWords(), kHelpSolve, ScriptRunner::commandHelp(), kHelpTail);
}

namespace {

// When args[i] is `flag` or `flag=VALUE`: its value, the argument after
// it in the first form (i moves past it), or none when nothing follows.
struct Valued {
    // None means that nothing followed the flag; `--verify=` gives an empty value instead, which
    // gets a different message.
    std::optional<std::string_view> value;
};
// The outer optional tells whether the argument is this flag at all, the inner one whether it has
// a value. The next argument is taken whatever it looks like, so `--verify --version` names a file
// called --version.
std::optional<Valued> valueOf(std::span<const char* const> args, std::size_t& i, std::string_view flag)
{
    const std::string_view arg = args[i];
    if (arg == flag) {
        if (i + 1 >= args.size()) return Valued{};
        return Valued{std::string_view(args[++i])};
    }
    // The size test comes first because it makes the index valid. Asking for '=' right after the
    // flag keeps `--solve-memory=64` from matching `--solve`: the character there is '-'.
    if (arg.size() > flag.size() && arg.starts_with(flag) && arg[flag.size()] == '=')
        return Valued{arg.substr(flag.size() + 1)};
    return std::nullopt;
}

} // namespace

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
    // Empty until the option is given, which is how a second --solve-memory, or one without
    // --solve, is noticed.
    std::optional<std::size_t> mib;
    std::string_view verifyFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone - is one character long and so falls through to the script name, as does an empty
        // argument; after -- a name may begin with a dash.
        if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            // The first decisive argument wins: `--help --bogus` prints the help, `--bogus --help`
            // is an error.
            if (arg == "-h" || arg == "--help") {
                out.action = SimCommandLine::Action::Help;
                return out;
            }
            if (arg == "--version") {
                out.action = SimCommandLine::Action::Version;
                return out;
            }
            if (const auto verify = valueOf(args, i, "--verify")) {
                if (out.verify) return bad("rollumo-sim: --verify is given twice");
                if (!verify->value) return bad("rollumo-sim: --verify needs a FILE (try 'rollumo-sim --help')");
                out.verify = true;
                // Kept apart from out.script until the loop is over, because a SCRIPT may still
                // follow and must be refused.
                verifyFile = *verify->value;
                if (verifyFile.empty()) return bad("rollumo-sim: FILE is empty");
                continue;
            }
            if (arg == "--no-timing") {
                noTiming = true;
                continue;
            }
            if (const auto solve = valueOf(args, i, "--solve")) {
                // The action itself serves as the mark that --solve was seen; Help and Version
                // never get this far, as they return at once.
                if (out.action == SimCommandLine::Action::Solve) return bad("rollumo-sim: --solve is given twice");
                // A missing value and an empty one look the same to solveOption, which supplies
                // the message if it refuses them.
                Result<SolveOption> option = solveOption(solve->value.value_or(""));
                if (!option) return bad(option.why());
                out.action = SimCommandLine::Action::Solve;
                out.solve = *std::move(option);
                continue;
            }
            if (const auto memory = valueOf(args, i, "--solve-memory")) {
                if (mib) return bad("rollumo-sim: --solve-memory is given twice");
                if (!memory->value) return bad("rollumo-sim: --solve-memory needs MiB (try 'rollumo-sim --help')");
                const Result<std::size_t> budget = solveMiB(*memory->value);
                if (!budget) return bad(budget.why());
                mib = *budget;
                continue;
            }
            return bad(
                joined("rollumo-sim: unknown option '", escapedForTerminal(arg), "' (try 'rollumo-sim --help')"));
        }
        if (haveScript) return bad("usage: rollumo-sim [OPTION]... [SCRIPT]");
        // An empty name is no file: a variable left unset, not a wish to
        // read standard input, which only - asks for.
        if (arg.empty()) return bad("rollumo-sim: FILE is empty");
        out.script = arg;
        haveScript = true;
    }
    // Stands before the --verify step below, so --solve together with --verify gets this usage
    // line whichever came first.
    if (out.action == SimCommandLine::Action::Solve && (haveScript || out.verify))
        return bad("usage: rollumo-sim --solve DIFFICULTY [--no-timing] [--solve-memory MiB]");
    // When both are given without --solve, the message names --no-timing, the first in this list.
    for (const auto& [given, name] : {std::pair{noTiming, "--no-timing"}, std::pair{mib.has_value(), "--solve-memory"}})
        if (given && out.action != SimCommandLine::Action::Solve)
            return bad(joined("rollumo-sim: ", name, " needs --solve (try 'rollumo-sim --help')"));
    // Set only now because --solve replaces out.solve as a whole: in `--no-timing --solve easy` a
    // value stored during the loop would be lost. The budget waits for the same reason, and
    // without --solve-memory the one already in out.solve stands.
    out.solve.timed = !noTiming;
    if (mib) out.solve.mib = *mib;
    if (out.verify) {
        // The recording is the script.
        if (haveScript) return bad("usage: rollumo-sim --verify FILE");
        // From here on the recording is read like any script, so `--verify -` takes it from
        // standard input.
        out.script = verifyFile;
    }
    return out;
}

} // namespace rollumo
