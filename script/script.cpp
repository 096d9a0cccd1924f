#include "script/script.h"

#include "script/checkpoint.h"
#include "script/names.h"
#include "script/value_text.h"
#include "shell/virtual_keys.h"

#include <new>
#include <string>
#include <vector>

namespace rollumo {

namespace {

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
    std::size_t n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '\t') ++n;
    const std::string_view word = s.substr(0, n);
    s = trim(s.substr(n));
    return word;
}

std::vector<std::string_view> words(std::string_view s)
{
    std::vector<std::string_view> out;
    while (!trim(s).empty()) out.push_back(nextWord(s));
    return out;
}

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

} // namespace

ScriptRunner::ScriptRunner(Program& program, std::ostream& out, std::ostream& err)
    : program_(program), out_(out), err_(err)
{
}

int ScriptRunner::exitCode() const
{
    if (diverged_) return 4;
    if (program_.lifecycle.fatal()) return 3;
    return anyError_ ? 2 : 0;
}

void ScriptRunner::fail(long long lineNumber, std::string_view reason)
{
    anyError_ = true;
    // Reasons echo the script's own bytes.
    err_ << "error: line " << lineNumber << ": " << withControlsEscaped(reason) << '\n';
}

bool ScriptRunner::runNext(std::istream& in)
{
    if (readerOf_ != &in) {
        reader_.emplace(in);
        readerOf_ = &in;
        inputOver_ = false;
    }
    if (inputOver_) return false;
    const LineReader::Result line = reader_->next();
    const long long n = reader_->number();
    switch (line.kind) {
    case LineReader::Kind::Line: {
        try {
            runLine(line.text, n);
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
    case LineReader::Kind::Failed: fail(n, joined("cannot read: ", line.text)); break;
    case LineReader::Kind::End: break;
    }
    inputOver_ = true;
    return false;
}

void ScriptRunner::runAll(std::istream& in)
{
    // Once output cannot be written, nothing more the script does can be
    // seen.
    while (!stopped() && out_ && runNext(in)) {}
}

void ScriptRunner::continueTicks()
{
    if (!ticking_) return;
    Ticking& t = *ticking_;
    for (; t.done < t.times; ++t.done) {
        if (pace_ && !pace_->due(*t.screen, t.timer)) return;
        const Delivery d = program_.lifecycle.timerTick(*t.screen, t.timer);
        if (d == Delivery::Handled) continue;
        // Running out of play screen mid-way is how a game ends, not an error.
        if (d != Delivery::Fatal && !(d == Delivery::NotLoaded && t.done > 0))
            fail(t.line, reasonFor(d, t.screen->name()));
        break;
    }
    ticking_.reset();
}

void ScriptRunner::checkpoint(std::string_view comment, long long n)
{
    const auto recorded = checkpointJson(comment);
    if (!recorded) return;   // another comment
    bool readable = true;
    const auto diff = firstDifference(*recorded, dumpJson(program_), readable);
    if (!readable) return fail(n, "the checkpoint cannot be read");
    if (!diff) return;
    diverged_ = true;
    err_ << "verify: line " << n << ": " << diff->name << " recorded " << diff->recorded << ", replayed "
         << diff->replayed << '\n';
}

void ScriptRunner::runLine(std::string_view line, long long n)
{
    if (stopped()) return;
    std::string_view rest = trim(line);
    if (rest.empty()) return;
    if (rest.front() == '#') {
        if (verifying_) checkpoint(rest, n);
        return;
    }
    const std::string_view command = nextWord(rest);
    Lifecycle& life = program_.lifecycle;

    // "S.C" or "S.T": a screen and one of its controls.
    const auto screenControl = [&](std::string_view spec, Screen*& screen, std::size_t& index) {
        const std::size_t dot = spec.find('.');
        screen = dot == std::string_view::npos ? nullptr : program_.screen(spec.substr(0, dot));
        const auto found = screen ? screen->find(spec.substr(dot + 1)) : std::nullopt;
        if (!found) {
            fail(n, joined("unknown control '", spec, "'"));
            return false;
        }
        index = *found;
        return true;
    };
    const auto report = [&](Delivery d, const Screen& screen) {
        if (d != Delivery::Handled && d != Delivery::Fatal) fail(n, reasonFor(d, screen.name()));
    };
    const auto count = [&](std::string_view text, long long& value) {
        const auto v = parseInteger(text);
        if (!v || *v < 0 || *v > INT32_MAX) {
            fail(n, joined("'", text, "' is not a tick count (0 to 2147483647)"));
            return false;
        }
        value = *v;
        return true;
    };

    if (command == "click") {
        const auto args = words(rest);
        Screen* screen = nullptr;
        std::size_t index = 0;
        if (args.size() != 1) return fail(n, "usage: click S.C");
        if (!screenControl(args[0], screen, index)) return;
        return report(life.click(*screen, index), *screen);
    }
    if (command == "keydown" || command == "keyup") {
        const auto args = words(rest);
        if (args.empty()) return fail(n, joined("usage: ", command, " CODE [shift|ctrl|alt]..."));
        const auto code = parseInteger(args[0]);
        if (!code || *code < INT16_MIN || *code > INT16_MAX)
            return fail(n, joined("'", args[0], "' is not a key code"));
        i16 shift = 0;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "shift") shift |= vk::shiftBit;
            else if (args[i] == "ctrl") shift |= vk::ctrlBit;
            else if (args[i] == "alt") shift |= vk::altBit;
            else return fail(n, joined("unknown modifier '", args[i], "'"));
        }
        const auto key = static_cast<i16>(*code);
        GameScreen& game = program_.frmgame;
        return report(command == "keydown" ? life.keyDown(game, key, shift) : life.keyUp(game, key, shift), game);
    }
    if (command == "tick") {
        const auto args = words(rest);
        if (args.size() > 2) return fail(n, "usage: tick [N] or tick S.T [N]");
        Screen* screen = &program_.frmgame;
        std::size_t timer = *screen->find("gametimer");
        long long times = 1;
        std::size_t countAt = 0;
        if (!args.empty() && args[0].find('.') != std::string_view::npos) {
            if (!screenControl(args[0], screen, timer)) return;
            countAt = 1;
        }
        if (args.size() > countAt && !count(args[countAt], times)) return;
        if (args.size() > countAt + 1) return fail(n, "usage: tick [N] or tick S.T [N]");
        if (!screen->loaded()) return report(Delivery::NotLoaded, *screen);
        ticking_ = Ticking{screen, timer, times, 0, n};
        return continueTicks();
    }
    if (command == "close") {
        const auto args = words(rest);
        if (args.size() != 1) return fail(n, "usage: close S");
        Screen* screen = program_.screen(args[0]);
        if (!screen) return fail(n, joined("unknown screen '", args[0], "'"));
        return report(life.close(*screen), *screen);
    }
    if (command == "set" || command == "print") {
        const std::string_view name = nextWord(rest);
        if (name.empty()) return fail(n, joined("usage: ", command, " NAME", (command == "set" ? " VALUE" : "")));
        std::string why;
        const auto target = resolve(program_, name, why);
        if (!target) return fail(n, why);
        if (command == "print") {
            if (!rest.empty()) return fail(n, "usage: print NAME");
            const auto value = readValue(program_, *target, why);
            if (!value) return fail(n, why);
            out_ << name << " = " << *value << '\n';
            return;
        }
        if (rest.empty()) return fail(n, "usage: set NAME VALUE");
        if (!writeValue(program_, *target, rest, why)) return fail(n, why);
        return;
    }
    if (command == "dump") {
        if (!rest.empty()) return fail(n, "usage: dump");
        out_ << dumpJson(program_) << '\n';
        return;
    }
    fail(n, joined("unknown command '", command, "'"));
}

} // namespace rollumo
