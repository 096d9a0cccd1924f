/*
 * Runs a script against a program, one line at a time: a line becomes an event for the lifecycle,
 * a written value or printed text, and under verification a checkpoint in a comment line is
 * compared with the replayed state. runNext() reads through step(), and runLine() finds the
 * command in the table and calls its handler. Events go through deliver(), which leaves a change
 * of the game's course in turn_; the next checkpoint clears it, and a command that comes first
 * makes it a failure. A run of ticks lives in ticking_, so that a pace can interrupt it and
 * continueTicks() can take it up later. A bad line is reported and the script goes on, while a
 * failed verification stops it.
 */
#include "script/script.h"

#include "script/arriving_input.h"
#include "script/checkpoint.h"
#include "script/modifier_words.h"
#include "script/names.h"
#include "script/value_text.h"

#include <algorithm>
#include <new>
#include <string>
#include <tuple>
#include <vector>

namespace rollumo {

namespace {

// The result points into the caller's text, so it lives no longer than the line does. A carriage
// return counts as blank, which lets lines that end in CR LF read like the others.
std::string_view trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; the rest keeps its inner blanks.
std::string_view nextWord(std::string_view& s)
{
    s = trim(s);
    // From "tick  frmgame.gametimer 5" this takes "tick" and leaves "frmgame.gametimer 5". Text
    // with nothing but blanks gives an empty word, which set() and print() take as a missing name.
    std::size_t n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '\t') ++n;
    const std::string_view word = s.substr(0, n);
    s = trim(s.substr(n));
    return word;
}

std::vector<std::string_view> words(std::string_view s)
{
    // The loop ends because trimmed text that is not empty starts with a character that is no
    // blank, so nextWord() takes at least one each time.
    std::vector<std::string_view> out;
    while (!trim(s).empty()) out.push_back(nextWord(s));
    return out;
}

// Gives the text of an error line for an event that was turned away. Handled and Fatal give an
// empty string, so callers must sort them out first, as delivered() and continueTicks() do.
std::string reasonFor(Delivery d, std::string_view screen)
{
    switch (d) {
    case Delivery::NotLoaded: return joined(screen, " is not loaded");
    case Delivery::NotClickable: return "not a button or option button that can be clicked";
    case Delivery::NotATimer: return "not a timer";
    case Delivery::TimerDisabled: return "the timer is not enabled";
    case Delivery::TimerNoInterval: return "the timer's Interval is 0";
    case Delivery::Busy: return "a handler is still running";
    case Delivery::Ended: return "the program has ended";
    case Delivery::Handled:
    case Delivery::Fatal: break;
    }
    return {};
}

// Why the program turned an event away; Handled and Fatal are no error.
Result<void> delivered(Delivery d, const Screen& screen)
{
    if (d == Delivery::Handled || d == Delivery::Fatal) return {};
    return failure(reasonFor(d, screen.name()));
}

// A count of 0 is valid and runs nothing. The upper limit also keeps the tick arithmetic far from
// overflowing its long long.
Result<long long> tickCount(std::string_view text)
{
    const auto v = parseInteger(text);
    if (!v || *v < 0 || *v > INT32_MAX) return failure(joined("'", text, "' is not a tick count (0 to 2147483647)"));
    return *v;
}

} // namespace

// One command of the language: its name, the forms it is written in with
// what each does (as --help tells it, a line per text row), and its
// handler. Error lines and --help both quote the forms from here.
struct ScriptRunner::Command {
    struct Form {
        std::string usage;
        std::string_view meaning;
    };
    std::string_view name;
    std::vector<Form> forms;
    // The handler gets its own table entry, the trimmed text after the name, and the line number.
    // The entry lets it quote its usage, and lets key() serve both keydown and keyup.
    Result<void> (ScriptRunner::*run)(const Command&, std::string_view, long long);

    // "usage: tick [N] or tick S.T [N]"
    Failure usage() const
    {
        std::string text = "usage: ";
        // The first form is known by its address, so the loop must go by reference: a copy would
        // never compare equal, and the text would start with " or ".
        for (const Form& f : forms) text += (&f == &forms.front() ? "" : " or ") + f.usage;
        return failure(std::move(text));
    }
};

// Built at the first call and kept until the process ends, so runLine() may hold references into
// it. The order here is the order of the help text.
const std::vector<ScriptRunner::Command>& ScriptRunner::commands()
{
    using R = ScriptRunner;
    static const std::string modifiers = joined(" CODE [", modifierChoices(), "]...");
    static const std::vector<Command> table{
        {"click",
         {{"click S.C", "click button or option button C of screen S\n"
                        "(click frmstart.opt(2), click frmstart.cmdplay)"}},
         &R::click},
        {"keydown",
         {{joined("keydown", modifiers), "press a key on the play screen: CODE is the\n"
                                         "virtual-key code (37 to 40 are the arrows)"}},
         &R::key},
        {"keyup", {{joined("keyup", modifiers), "release a key"}}, &R::key},
        {"tick",
         {{"tick [N]", "N ticks (default 1) of the play screen's gametimer"},
          {"tick S.T [N]", "N ticks of timer T of screen S"}},
         &R::tick},
        {"close", {{"close S", "the close control of screen S's window"}}, &R::close},
        {"set",
         {{"set NAME VALUE", "write a game variable, a play-screen variable or a\n"
                             "control property (set frmgame.wall(19).Top 2040)"}},
         &R::set},
        {"print", {{"print NAME", "print NAME = VALUE"}}, &R::print},
        {"dump",
         {{"dump", "one line of JSON with every screen state, variable\n"
                   "and property of every loaded screen"}},
         &R::dump},
    };
    return table;
}

std::string ScriptRunner::commandHelp()
{
    // Usages in a column of 21; a longer one puts its meaning on the next
    // line.
    constexpr std::size_t kUsageWidth = 21;
    // Two blanks before the usage, its column and two blanks after it: 25 in all, the place where
    // a meaning starts.
    const std::string indent(2 + kUsageWidth + 2, ' ');
    std::string out = "Commands:\n";
    for (const Command& c : commands()) {
        for (const Command::Form& f : c.forms) {
            out += "  " + f.usage;
            // "tick [N]" has 8 characters, so 21 + 2 - 8 = 15 blanks follow it. A usage of exactly
            // 21 still fits, with two blanks after it.
            if (f.usage.size() <= kUsageWidth) out += std::string(kUsageWidth + 2 - f.usage.size(), ' ');
            else out += '\n' + indent;
            for (const char ch : f.meaning) out += ch == '\n' ? '\n' + indent : std::string(1, ch);
            out += '\n';
        }
    }
    return out;
}

ScriptRunner::ScriptRunner(Program& program, std::ostream& out, std::ostream& err)
    : program_(program), out_(out), err_(err)
{
}

// The watch is part of this runner, so the lifecycle has to let go of it before it is destroyed.
// The program and the error stream are used here too and must outlive the runner.
ScriptRunner::~ScriptRunner()
{
    tellHiddenErrors();
    if (watch_) program_.lifecycle.stopObserving(*watch_);
}

void ScriptRunner::nameInput(std::string program, std::string_view file)
{
    programName_ = std::move(program);
    inputName_ = escapedForTerminal(file);
}

void ScriptRunner::tellHiddenErrors()
{
    // Runs at the end of the input and again from the destructor, for a script that was left
    // earlier; hiddenTold_ keeps the second call silent.
    if (hiddenTold_ || errors_ <= kShownErrors) return;
    hiddenTold_ = true;
    const long long hidden = errors_ - kShownErrors;
    if (flushEachLine_) out_.flush();
    err_ << programName_ << ": " << inputName_ << ": " << hidden << " more error" << (hidden == 1 ? "" : "s") << '\n';
}

// The gravest outcome wins: a script with a bad line that later fails its verification gives 4,
// not 2.
int ScriptRunner::exitCode() const
{
    if (verifyFailed_) return 4;
    if (program_.lifecycle.fatal()) return 3;
    return anyError_ ? 2 : 0;
}

// Both forms of the state are kept, since the recording's format may still be unknown:
// checkpoint() learns it from the first checkpoint. The first fatal state stays, whatever is
// handled after it.
void ScriptRunner::Watch::handled(const LifecycleEvent&)
{
    // The recorder saw the fatal error's state here, before the program
    // took its screens away.
    if (runner.program_.lifecycle.fatal() && !runner.fatalState_)
        runner.fatalState_.emplace(runner.state_.json(runner.program_), dumpJson(runner.program_));
}

void ScriptRunner::verifyCheckpoints(std::string recording)
{
    verifying_ = true;
    recording_ = std::move(recording);
    // A second call changes only the recording's name, as the watch is registered once.
    if (!watch_) program_.lifecycle.observe(watch_.emplace(*this));
}

// Runs the event and, when verifying, compares the game's course before and after it. `tick` is
// null for an event that is not part of a run of ticks.
template <class Event>
Delivery ScriptRunner::deliver(long long n, Event&& event, const Ticking* tick)
{
    if (!verifying_) return event();
    const Course before = courseOf(program_);
    const Delivery d = event();
    const Course after = courseOf(program_);
    if (after == before) return d;
    Turn turn{n, courseChange(before, after)};
    // The recording ends a run of ticks at each turn, so only a line's last
    // tick can be followed by its checkpoint.
    if (tick && tick->done + 1 < tick->times) {
        // With "tick 10", a life lost in the fourth tick has done = 3, and 4 < 10, so it is
        // reported as "at tick 4 of 10". In the tenth tick 10 < 10 is false, and the turn waits
        // for the next line.
        turn.what += joined(" at tick ", std::to_string(tick->done + 1), " of ", std::to_string(tick->times));
        noCheckpointAfter(std::move(turn));
    } else {
        turn_ = std::move(turn);
    }
    return d;
}

void ScriptRunner::noCheckpointAfter(Turn turn)
{
    // A file with no checkpoint at all says so instead, at its end.
    if (checkpoints_ == 0) {
        // Only the first such turn is kept. checkpoint() comes back to it once the file turns out
        // to have a checkpoint after all.
        if (!unchecked_) unchecked_ = std::move(turn);
        return;
    }
    if (uncheckedTimer(turn)) return;
    verifyFailed_ = true;
    if (flushEachLine_) out_.flush();
    err_ << "verify: " << escapedForTerminal(recording_) << ":" << turn.line << ": " << turn.what
         << ", with no checkpoint after it\n";
}

void ScriptRunner::fail(long long lineNumber, std::string_view reason)
{
    // Set and counted even when the message is held back, so the exit code and the number of
    // hidden errors stay right.
    anyError_ = true;
    if (++errors_ > kShownErrors) return;
    // The events of the line so far come first.
    if (flushEachLine_) out_.flush();
    // Reasons echo the script's own bytes.
    err_ << programName_ << ": " << inputName_ << ":" << lineNumber << ": " << escapedForTerminal(reason) << '\n';
}

bool ScriptRunner::runNext(std::istream& in)
{
    // Streams are told apart by address. The same stream keeps its reader from call to call,
    // because the reader may already hold text beyond the last line.
    if (readerOf_ != &in) {
        reader_.emplace(in);
        readerOf_ = &in;
        inputOver_ = false;
    }
    const bool ran = step();
    if (ran && program_.lifecycle.ended()) readRest();
    return ran;
}

// Tells a host whether runNext() could go on without waiting. A stream that is not an
// ArrivingInput counts as ready, and so does a whole line that the reader already holds.
bool ScriptRunner::nextLineArrived(std::istream& in) const
{
    const auto* arriving = dynamic_cast<const ArrivingInput*>(in.rdbuf());
    if (!arriving || !arriving->wouldWait()) return true;
    return readerOf_ == &in && reader_ && reader_->lineReady();
}

// True means that a line was used up, even one that was reported as an error; false means there is
// nothing more to read.
bool ScriptRunner::step()
{
    if (inputOver_ || verifyFailed_ || !reader_) return false;
    // The next read may wait for input, so the output so far goes out first: whoever types or
    // sends the lines sees the answers to the earlier ones.
    if (flushEachLine_ && !reader_->lineReady()) out_.flush();
    const LineReader::Read line = reader_->next();
    const long long n = reader_->number();
    switch (line.kind) {
    case LineReader::Kind::Line: {
        // A last line without its newline may be cut short, and "tick 10" cut from "tick 100"
        // would still run; with requireLineEnds_ it is refused.
        if (line.unended && requireLineEnds_) {
            fail(n, "the line has no end");
            return true;
        }
        const bool running = !program_.lifecycle.ended();
        try {
            runLine(line.text, n);
            if (running && program_.lifecycle.ended()) endLine_ = n;
        } catch (const std::bad_alloc&) {
            // A handler may have stopped half way: nothing after it could
            // be trusted.
            fail(n, "out of memory");
            inputOver_ = true;
            return false;
        }
        return true;
    }
    case LineReader::Kind::TooLong: fail(n, "line too long"); return true;
    case LineReader::Kind::Skipped: return true;
    case LineReader::Kind::Failed:
        // The host words this message itself. As fail() is passed by, the error has to be marked
        // here for the exit code.
        if (onReadFailure_) {
            anyError_ = true;
            if (flushEachLine_) out_.flush();
            onReadFailure_(line.text);
        } else {
            fail(n, joined("cannot read: ", line.text));
        }
        inputOver_ = true;
        return false;
    case LineReader::Kind::End: break;
    }
    // Only a true end of input comes here. After a failed read or lack of memory the rest is
    // unknown, so no missing checkpoint is reported.
    inputEnded();
    return false;
}

// The program has ended: whatever input is left is read now, so that a
// line after the end is reported and a checkpoint there is still checked.
void ScriptRunner::readRest()
{
    if (inputOver_) return;
    if (!readPastEnd_) return inputEnded();
    // Calls step() and not runNext(), which would come back here for each line. Commands are
    // turned away by now, but checkpoints are still compared.
    while (step()) {}
}

void ScriptRunner::inputEnded()
{
    inputOver_ = true;
    tellHiddenErrors();
    if (!verifying_ || verifyFailed_) return;
    // Needs an earlier checkpoint: without one, the file gets the "has no checkpoint" message
    // below instead.
    if (turn_ && checkpoints_ > 0) {
        // Cut off after a turn: the game went on past the file's end.
        const Turn turn = *std::exchange(turn_, std::nullopt);
        if (uncheckedTimer(turn)) return;
        verifyFailed_ = true;
        if (flushEachLine_) out_.flush();
        err_ << "verify: " << escapedForTerminal(recording_) << " ends before its last checkpoint\n";
        return;
    }
    // checkpoints_ is 0 here, so this only stores the turn and prints nothing.
    if (turn_) noCheckpointAfter(*std::exchange(turn_, std::nullopt));
    if (verifyFailed_ || checkpoints_ > 0) return;
    if (flushEachLine_) out_.flush();
    verifyFailed_ = true;
    err_ << "verify: " << escapedForTerminal(recording_) << " has no checkpoint\n";
}

void ScriptRunner::runAll(std::istream& in)
{
    // Once output cannot be written, nothing more the script does can be
    // seen.
    while (!stopped() && out_ && runNext(in)) {}
}

// Starts or resumes the run in ticking_. When the pace says a tick is not due, it returns with the
// run kept, and the host has to call again.
void ScriptRunner::continueTicks()
{
    if (!ticking_) return;
    Ticking& t = *ticking_;
    for (; t.done < t.times; ++t.done) {
        if (pace_ && !pace_->due(*t.screen, t.timer)) return;
        // The tick before may have turned the game's course in mid-run, which fails the
        // verification; no further tick may run then.
        if (verifyFailed_) break;
        const bool running = !program_.lifecycle.ended();
        const Delivery d = deliver(
            t.line, [&] { return program_.lifecycle.timerTick(*t.screen, t.timer); }, &t);
        // A paced run can end the program outside step(), which would otherwise note the line.
        if (running && program_.lifecycle.ended() && !endLine_) endLine_ = t.line;
        if (d == Delivery::Handled) continue;
        // Running out of play screen mid-way is how a game ends, not an error.
        if (d != Delivery::Fatal && !(d == Delivery::NotLoaded && t.done > 0))
            fail(t.line, reasonFor(d, t.screen->name()));
        break;
    }
    // A run of another screen's timer changes what the play screen's
    // turns do not show (the game-over title): its checkpoint follows.
    const bool gameTimer = t.screen == &program_.frmgame && t.screen->find("gametimer") == t.timer;
    // The last field, true, marks a turn that comes from a timer's run and not from a change of
    // course. A turn already waiting is left alone, as one checkpoint answers for both.
    if (verifying_ && !verifyFailed_ && !gameTimer && t.done > 0 && !turn_ && !program_.lifecycle.ended())
        turn_ = Turn{t.line, joined(t.screen->name(), ".", t.screen->layoutControls()[t.timer].name, " ran"), true};
    // `t` refers into ticking_, so nothing below may use it.
    ticking_.reset();
    // A paced line ends outside runNext; a fatal error may have ended the
    // program with it.
    if (program_.lifecycle.ended()) readRest();
}

void ScriptRunner::checkpoint(std::string_view comment, long long n)
{
    const auto recorded = checkpointJson(comment);
    if (!recorded) return; // another comment
    // Counted before the stored turn is looked at: noCheckpointAfter() reports a turn only when
    // the count is above 0, and would otherwise store it again.
    ++checkpoints_;
    turn_.reset();
    // The first checkpoint decides the format for the whole recording.
    if (format_ == Format::Unknown) format_ = holdsWholeState(*recorded) ? Format::Whole : Format::DumpOnly;
    if (unchecked_) {
        auto turn = *std::exchange(unchecked_, std::nullopt);
        if (!uncheckedTimer(turn)) return noCheckpointAfter(std::move(turn));
    }
    // An older recorder's checkpoints hold what dump prints, no more.
    const bool whole = format_ == Format::Whole;
    // After a fatal error the program's screens are gone, so the state kept by the watch stands in
    // for the live one.
    const std::string replayed = fatalState_ ? (whole ? fatalState_->first : fatalState_->second)
                                 : whole     ? state_.json(program_)
                                             : dumpJson(program_);
    const auto diff = firstDifference(*recorded, replayed);
    // A checkpoint that cannot be compared is an error of its line, which alone gives exit code 2;
    // a difference gives 4.
    if (!diff) return fail(n, diff.why());
    if (!*diff) return;
    const StateDifference& d = **diff;
    verifyFailed_ = true;
    if (flushEachLine_) out_.flush();
    // The recorded side comes from the file, as it was written there.
    err_ << "verify: " << escapedForTerminal(recording_) << ":" << n << ": " << escapedForTerminal(d.name)
         << " recorded " << escapedForTerminal(d.recorded) << ", replayed " << escapedForTerminal(d.replayed) << '\n';
}

void ScriptRunner::runLine(std::string_view line, long long n)
{
    if (verifyFailed_) return;
    std::string_view rest = trim(line);
    // Blank lines and plain comments leave turn_ waiting, so they may stand between an event and
    // its checkpoint.
    if (rest.empty()) return;
    if (rest.front() == '#') {
        // Comes before the test for an ended program, so that the checkpoint after the last event
        // is still compared.
        if (verifying_) checkpoint(rest, n);
        return;
    }
    // A command is next where the checkpoint should have been. This has to be settled before the
    // command runs and changes the state.
    if (turn_) noCheckpointAfter(*std::exchange(turn_, std::nullopt));
    if (verifyFailed_) return;
    if (program_.lifecycle.ended()) return fail(n, "the program has ended");
    const std::string_view name = nextWord(rest);
    const auto& table = commands();
    const auto command = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == name; });
    if (command == table.end()) return fail(n, joined("unknown command '", name, "'"));
    const bool set = onSet_ && command->name == "set";
    // A set that fails is told of once, with false; the second call follows only a value that was
    // written.
    if (set) onSet_(trim(line), false);
    if (const auto done = (this->*command->run)(*command, rest, n); !done) return fail(n, done.why());
    if (set) onSet_(trim(line), true);
}

// "S.C" or "S.T": a screen and one of its controls.
Result<std::pair<Screen*, std::size_t>> ScriptRunner::screenControl(std::string_view screenDotControl)
{
    // The first dot divides the text: "frmstart.opt(2)" is screen "frmstart" and control "opt(2)".
    // A missing dot, an unknown screen and an unknown control all give the same message.
    const std::size_t dot = screenDotControl.find('.');
    Screen* screen = dot == std::string_view::npos ? nullptr : program_.screen(screenDotControl.substr(0, dot));
    const auto found = screen ? screen->find(screenDotControl.substr(dot + 1)) : std::nullopt;
    if (!found) return failure(joined("unknown control '", screenDotControl, "'"));
    return std::pair{screen, *found};
}

Result<void> ScriptRunner::click(const Command& c, std::string_view rest, long long n)
{
    const auto args = words(rest);
    if (args.size() != 1) return c.usage();
    const auto target = screenControl(args[0]);
    if (!target) return target.failure();
    Screen& screen = *target->first;
    const std::size_t index = target->second;
    return delivered(deliver(n, [&] { return program_.lifecycle.click(screen, index); }), screen);
}

Result<void> ScriptRunner::key(const Command& c, std::string_view rest, long long n)
{
    const auto args = words(rest);
    if (args.empty()) return c.usage();
    const auto code = parseInteger(args[0]);
    // The range is tested before the code is narrowed to 16 bits below; 65573 would otherwise turn
    // into 37, an arrow key.
    if (!code || *code < INT16_MIN || *code > INT16_MAX) return failure(joined("'", args[0], "' is not a key code"));
    i16 shift = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto bit = modifierBit(args[i]);
        if (!bit) return failure(joined("unknown modifier '", args[i], "'"));
        // The bits are joined with OR, so the order of the modifiers does not matter and a
        // repeated one changes nothing.
        shift = static_cast<i16>(shift | *bit);
    }
    const auto keyCode = static_cast<i16>(*code);
    GameScreen& game = program_.frmgame;
    Lifecycle& life = program_.lifecycle;
    const auto press = [&] {
        return c.name == "keydown" ? life.keyDown(game, keyCode, shift) : life.keyUp(game, keyCode, shift);
    };
    return delivered(deliver(n, press), game);
}

Result<void> ScriptRunner::tick(const Command& c, std::string_view rest, long long n)
{
    const auto args = words(rest);
    if (args.size() > 2) return c.usage();
    Screen* screen = &program_.frmgame;
    // Relies on the play screen having a control named gametimer; the result of find() is not
    // tested.
    std::size_t timer = *screen->find("gametimer");
    long long times = 1;
    std::size_t countAt = 0;
    // A dot tells a timer from a count: "tick 5" runs the play screen's timer, and in "tick
    // frmgame.gametimer 5" the count is the second word.
    if (!args.empty() && args[0].find('.') != std::string_view::npos) {
        const auto target = screenControl(args[0]);
        if (!target) return target.failure();
        std::tie(screen, timer) = *target;
        countAt = 1;
    }
    if (args.size() > countAt) {
        const auto count = tickCount(args[countAt]);
        if (!count) return count.failure();
        times = *count;
    }
    // Catches "tick 5 6", where the first word is already the count and a second one is left over.
    if (args.size() > countAt + 1) return c.usage();
    // Tested before the run starts, so even a count of 0 is an error on a screen that is not
    // loaded.
    if (!screen->loaded()) return delivered(Delivery::NotLoaded, *screen);
    ticking_ = Ticking{screen, timer, times, 0, n};
    // continueTicks() reports its own errors under the line number kept in ticking_, since a paced
    // run may fail long after this handler has returned success.
    continueTicks();
    return {};
}

Result<void> ScriptRunner::close(const Command& c, std::string_view rest, long long n)
{
    const auto args = words(rest);
    if (args.size() != 1) return c.usage();
    Screen* screen = program_.screen(args[0]);
    if (!screen) return failure(joined("unknown screen '", args[0], "'"));
    return delivered(deliver(n, [&] { return program_.lifecycle.close(*screen); }), *screen);
}

Result<void> ScriptRunner::set(const Command& c, std::string_view rest, long long)
{
    // Only the name is split off; the rest is the value, with the blanks inside it kept.
    const std::string_view name = nextWord(rest);
    if (name.empty()) return c.usage();
    const auto target = resolve(program_, name);
    if (!target) return target.failure();
    // Tested after the name is resolved, so an unknown name without a value is reported as unknown
    // and not as wrong usage.
    if (rest.empty()) return c.usage();
    return writeValue(program_, *target, rest);
}

Result<void> ScriptRunner::print(const Command& c, std::string_view rest, long long)
{
    const std::string_view name = nextWord(rest);
    if (name.empty()) return c.usage();
    const auto target = resolve(program_, name);
    if (!target) return target.failure();
    if (!rest.empty()) return c.usage();
    const auto value = readValue(program_, *target);
    if (!value) return value.failure();
    out_ << name << " = " << *value << '\n';
    return {};
}

Result<void> ScriptRunner::dump(const Command& c, std::string_view rest, long long)
{
    if (!trim(rest).empty()) return c.usage();
    // The same text that checkpoint() compares with when a recording has the older format.
    out_ << dumpJson(program_) << '\n';
    return {};
}

} // namespace rollumo
