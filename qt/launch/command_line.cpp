/*
 * Turns the argument list into a decision: run with these options, print help or the version, or
 * stop with one line that says why. The demo's optional word is cut out first, since that edits
 * the list the parser then reads; the parse follows, and values are checked last, against their
 * ranges and against each other. Paths are only copied, apart from a test for an empty name, so
 * one that cannot be opened is found later. The user's words are escaped before they enter a
 * message.
 */
#include "qt/launch/command_line.h"

#include "qt/launch/demo_argument.h"
#include "qt/replay/demo_routes.h"
#include "script/value_text.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cmath>

namespace rollumo {

// The ranges, defaults and difficulty names are written out by hand, so a change to the limits
// below or to the demo's list has to be made in this text too.
const char* const gameHelpText = R"(Usage: rollumo [OPTION]...
Rollumo, a maze game: steer the ball with the arrow keys through a maze of
coloured shapes. The colour of what it touches decides what happens: lose a
life, collect a square, change level, teleport or win.

Options:
  -h, --help          print this help and exit
      --version       print the version and exit
      --scale FACTOR  draw every window at FACTOR times its size, from 0.5
                      to 4 (as QT_SCALE_FACTOR does)
      --record FILE   write the game as it is played to FILE, a script that
                      rollumo-sim runs (rollumo-sim --verify FILE checks it)
      --replay FILE   play the rollumo-sim script FILE in the windows; the
                      player's keys and clicks are ignored until it has run
                      out, then the player takes over
      --demo [DIFFICULTY]
                      watch a winning game at DIFFICULTY (easy, the default,
                      medium, hard or impossible; also --demo=DIFFICULTY):
                      the route rollumo-sim --solve found when the game was
                      built, replayed as --replay does, from the choice of
                      difficulty to the game-over window; then the player
                      takes over
      --speed X       replay at X times the game's pace, from 0.000001 to
                      1000000 (default 1), or 0 as fast as possible
      --screenshot PREFIX
                      when the replay has run out, write each shown window
                      as PREFIX-SCREEN.png (PREFIX-frmgame.png, ...) and exit
      --ghost FILE    show, half seen, where the ball of the rollumo-sim
                      script FILE (a recording or a solver route) is at the
                      same tick of the game, counted from each game's Play!

Qt's own options, such as -platform NAME and -display DISPLAY, work too.

Exit status:
  0  the game ended normally
  1  no display could be opened, the game stopped with a fatal error, or a
     screenshot could not be written (or the game ended before the replay
     had run out, leaving no window to picture)
    the command line was bad, FILE could not be created or read, another
     rollumo is recording to FILE, a line of the replayed or ghost script was
     bad (reported as rollumo-sim reports it), or the game has no winning
     route at the DIFFICULTY of --demo
)";

namespace {

constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 4.0;
// A replay's periods (a message box's second, a timer's interval) divided
// by the speed must stay a count of milliseconds and nanoseconds that the
// timers hold.
constexpr double kMinSpeed = 1e-6;
// At the slowest speed a one-second box lasts 1 s / 1e-6 = 1e9 ms, which still fits a 32-bit int;
// at the fastest a 1 ms interval becomes 1 ns, not zero.
constexpr double kMaxSpeed = 1e6;

// Options QGuiApplication and QApplication take out of argv themselves.
const char* const kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",      "style",
    "stylesheet",
};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The arguments' bytes, as they were given; see parseGameCommandLine.
std::string bytesOf(const QString& text) { return text.toLatin1().toStdString(); }
// What a message echoes of the command line, safe for a terminal.
std::string echoed(const QString& text) { return escapedForTerminal(bytesOf(text)); }

std::string bad(const QString& what) { return "rollumo: " + echoed(what) + " (try 'rollumo --help')"; }

// The parser names an unknown option without its dashes; say it as typed.
QString asWritten(const QStringList& arguments, const QString& name)
{
    // Compares the part before '=' with its dashes stripped: for the name bogus, '--bogus=3'
    // matches and comes back as '--bogus'.
    for (const QString& arg : arguments.mid(1)) {
        if (arg == "--") break;
        QString bare = arg;
        while (bare.startsWith('-')) bare.remove(0, 1);
        if (bare.section('=', 0, 0) == name) return arg.section('=', 0, 0);
    }
    return name;
}

} // namespace

// Returns at the first mistake, so the order of the checks decides which one is reported. A failed
// parse wins over --help, and --help wins over the checks on values: '--help --bogus' is Bad,
// while '--help --scale 9' is Help.
GameCommandLine parseGameCommandLine(const QStringList& given)
{
    // A copy, because takeDemoArgument removes the demo's word in place.
    QStringList arguments = given;
    QCommandLineParser parser;
    // Qt's options are written with one dash, as words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    const QCommandLineOption scale("scale", QString(), "FACTOR");
    const QCommandLineOption record("record", QString(), "FILE");
    const QCommandLineOption replay("replay", QString(), "FILE");
    const QCommandLineOption speed("speed", QString(), "X");
    const QCommandLineOption screenshot("screenshot", QString(), "PREFIX");
    const QCommandLineOption ghost("ghost", QString(), "FILE");
    const QCommandLineOption demo("demo");
    parser.addOptions({help, version, scale, record, replay, speed, screenshot, ghost, demo});
    QStringList takesValue;
    // These names let the demo scan step over option values. If an option that takes a value were
    // left out, a value reading '--demo' would be mistaken for the option.
    for (const QCommandLineOption* o : {&scale, &record, &replay, &speed, &screenshot, &ghost})
        takesValue << o->names();
    for (const char* name : kQtValueOptions) {
        parser.addOption(QCommandLineOption(name, QString(), "value"));
        takesValue << name;
    }
    // Has to run once takesValue is complete and before the parse, which would refuse a word after
    // --demo as an unexpected argument.
    const std::optional<DemoArgument> demoWord = takeDemoArgument(arguments, takesValue);
    for (const char* name : kQtFlagOptions) parser.addOption(QCommandLineOption(name));

    GameCommandLine out;
    // Options stored before the failure stay in the result, so action has to be read before them.
    const auto fail = [&](std::string message) {
        out.action = GameCommandLine::Action::Bad;
        out.message = std::move(message);
        return out;
    };
    // Unlike process(), parse() neither prints nor exits, so the error can be worded here.
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            return fail(bad(
                QString("unknown option '%1'").arg(asWritten(arguments, parser.unknownOptionNames().constFirst()))));
        // What is left is, for example, a missing value. Qt's sentence is reshaped to follow
        // 'rollumo: ': the final full stop goes and the first letter becomes small.
        QString why = parser.errorText();
        if (why.endsWith('.')) why.chop(1);
        if (!why.isEmpty()) why[0] = why[0].toLower();
        return fail(bad(why));
    }
    if (parser.isSet(help)) {
        out.action = GameCommandLine::Action::Help;
        return out;
    }
    if (parser.isSet(version)) {
        out.action = GameCommandLine::Action::Version;
        return out;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(bad(QString("unexpected argument '%1'").arg(parser.positionalArguments().constFirst())));
    // Given twice, one of them would be dropped without a word.
    for (const QCommandLineOption* o : {&scale, &record, &replay, &speed, &screenshot, &ghost})
        if (parser.values(*o).size() > 1)
            return fail("rollumo: --" + bytesOf(o->names().constFirst()) + " is given twice");
    // --demo has no values to count, so its occurrences among the names are counted instead.
    if (parser.optionNames().count("demo") > 1) return fail("rollumo: --demo is given twice");
    out.options.displayNamed = parser.isSet("platform") || parser.isSet("display");
    if (parser.isSet(scale)) {
        bool ok = false;
        const QString text = parser.value(scale);
        const double factor = text.toDouble(&ok);
        if (!ok || !(factor >= kMinScale && factor <= kMaxScale))
            return fail("rollumo: --scale " + echoed(text) + ": the factor must be from 0.5 to 4");
        out.options.scale = factor;
    }
    const auto path = [&](const QCommandLineOption& o) { return bytesOf(parser.value(o)); };
    // An empty name is no file: it would only fail later, or, as a
    // prefix, write its pictures where it was not asked to.
    for (const QCommandLineOption* o : {&record, &replay, &screenshot, &ghost})
        if (parser.isSet(*o) && parser.value(*o).isEmpty())
            return fail(bad(QString("--%1: %2 is empty").arg(o->names().constFirst(), o->valueName())));
    if (parser.isSet(record)) out.options.record = path(record);
    if (parser.isSet(replay)) out.options.replay = path(replay);
    if (demoWord) {
        const std::vector<std::string> words = demoDifficulties();
        // A bare --demo takes the first entry, so the list must not be empty and must start with
        // the default that the help names. '--demo=' carries an empty word, which is looked up
        // like any other and does not mean the default.
        const std::string word = demoWord->hasWord ? bytesOf(demoWord->word) : words.front();
        if (std::find(words.begin(), words.end(), word) == words.end())
            return fail("rollumo: --demo: unknown difficulty '" + escapedForTerminal(word) + "' (" + wordsOr(words) +
                        ")");
        if (out.options.replay) return fail(bad("--demo and --replay cannot go together"));
        out.options.demo = word;
    }
    if (parser.isSet(ghost)) out.options.ghost = path(ghost);
    // Comes after both sources are stored, so the order in which the options were typed does not
    // matter.
    for (const QCommandLineOption* o : {&speed, &screenshot})
        if (parser.isSet(*o) && !out.options.replay && !out.options.demo)
            return fail(bad(QString("--%1 needs --replay or --demo").arg(o->names().constFirst())));
    if (parser.isSet(speed)) {
        bool ok = false;
        const QString text = parser.value(speed);
        const double x = text.toDouble(&ok);
        // Zero has a test of its own because it lies below the range yet is allowed; NaN fails all
        // three comparisons.
        if (!ok || !(x == 0 || (x >= kMinSpeed && x <= kMaxSpeed)))
            return fail("rollumo: --speed " + echoed(text) +
                        ": the speed must be 0, or a number from 0.000001 to 1000000");
        out.options.speed = x;
    }
    if (parser.isSet(screenshot)) out.options.screenshot = path(screenshot);
    return out;
}

} // namespace rollumo
