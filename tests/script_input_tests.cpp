// What rollumo-sim answers to input that is not what it seems: broken
// reads, long lines, odd line ends, numbers with doubled signs or beyond
// a single, texts that are not UTF-8, control bytes in a bad line, tick
// counts and timers that cannot run. Each row: the script, then one line
// it must print, on which stream, and the exit code.
#include "endless_line.h"
#include "script/line_reader.h"
#include "sim_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <ios>
#include <new>
#include <sstream>
#include <streambuf>
#include <system_error>
#include <utility>

namespace rollumo::test {
namespace {

enum class Stream { Out, Err };

struct Row {
    std::string script;
    std::string line;
    Stream stream;
    int exit;
};

void expectRow(const Row& row, const SimRun& run, std::string_view how)
{
    const std::string& stream = row.stream == Stream::Out ? run.out : run.err;
    EXPECT_TRUE(SimRun::holds(stream, row.line))
        << how << " script:\n"
        << row.script.substr(0, 200) << "\nmust print " << row.line << "\nout:\n"
        << run.out << "err:\n"
        << run.err;
    EXPECT_EQ(run.exit, row.exit) << row.script.substr(0, 200);
}

// Hands out the script a byte per read, so that every line end, mark and
// escape falls across a read boundary; then ends, or fails as a file
// stream or memory does.
class TrickleBuffer final : public std::streambuf {
public:
    enum class Then { End, IoError, NoMemory };
    TrickleBuffer(std::string text, Then then) : text_(std::move(text)), then_(then) {}

protected:
    int_type underflow() override
    {
        if (at_ < text_.size()) {
            byte_ = text_[at_++];
            setg(&byte_, &byte_, &byte_ + 1);
            return traits_type::to_int_type(byte_);
        }
        if (then_ == Then::IoError)
            throw std::ios_base::failure("basic_filebuf::underflow error reading the file",
                                         std::error_code(EIO, std::generic_category()));
        if (then_ == Then::NoMemory) throw std::bad_alloc();
        return traits_type::eof();
    }

private:
    std::string text_;
    std::size_t at_ = 0;
    char byte_ = 0;
    Then then_;
};

SimRun trickled(const std::string& script, TrickleBuffer::Then then = TrickleBuffer::Then::End)
{
    TrickleBuffer buffer(script, then);
    std::istream in(&buffer);
    return runScript(in);
}

void expectRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        expectRow(row, runScript(row.script), "whole:");
        expectRow(row, trickled(row.script), "a byte per read:");
    }
}

TEST(ScriptInput, LineEndsMarksAndLongLines)
{
    const std::string mib(std::size_t{1} << 20, 'x');
    std::string mibComment = mib; // a comment line of exactly 1 MiB
    mibComment[0] = '#';
    expectRows({
        {"\xEF\xBB\xBFprint lives\n", "lives = 0", Stream::Out, 0},
        {"\xEF\xBB\xBF\xEF\xBB\xBFprint lives\n", "rollumo-sim: -:1: unknown command '\xEF\xBB\xBFprint'", Stream::Err,
         2},
        {"print lives\n\xEF\xBB\xBFprint lives\n", "rollumo-sim: -:2: unknown command '\xEF\xBB\xBFprint'", Stream::Err,
         2},
        {"\xEF\xBB", "rollumo-sim: -:1: unknown command '\\xef\\xbb'", Stream::Err, 2},
        {"set lives 1\rprint lives\r", "lives = 1", Stream::Out, 0},
        {"a\rb\r\nc\n\rd", "rollumo-sim: -:5: unknown command 'd'", Stream::Err, 2},
        {"a\r\r\nb", "rollumo-sim: -:3: unknown command 'b'", Stream::Err, 2},
        {"a\n\r\nb", "rollumo-sim: -:3: unknown command 'b'", Stream::Err, 2},
        // The limit is 1 MiB, the line end not counted.
        {mibComment + "\r\nset lives 2\nprint lives", "lives = 2", Stream::Out, 0},
        {mibComment + "x\nset lives 2\nprint lives", "rollumo-sim: -:1: line too long", Stream::Err, 2},
        {mibComment + "x\nset lives 2\nprint lives", "lives = 2", Stream::Out, 2},
        {"set lives 1\n" + mib + mib + "\r\nprint lives", "rollumo-sim: -:2: line too long", Stream::Err, 2},
        {"set lives 1\n" + mib + mib + "\r\nprint lives", "lives = 1", Stream::Out, 2},
        {"set lives 1\n" + mib + mib, "rollumo-sim: -:2: line too long", Stream::Err, 2},
    });
}

// A line with no end is told as soon as it passes the limit, then passed
// over a piece at a time: no call reads much more than the limit, so a
// caller that runs a few lines at a time is never held up.
TEST(ScriptInput, ALineWithNoEndIsToldAtTheLimitAndPassedOverInPieces)
{
    EndlessLine endless;
    std::istream in(&endless);
    constexpr std::size_t kLimit = 1000;
    constexpr std::uint64_t kMost = kLimit + (std::uint64_t{64} << 10) +
                                    EndlessLine::kBlock; // a piece, a chunk, a block
    LineReader reader(in, kLimit);
    std::uint64_t before = endless.served;
    EXPECT_EQ(reader.next().kind, LineReader::Kind::TooLong);
    EXPECT_LE(endless.served - before, kMost);
    for (int i = 0; i < 500; ++i) {
        before = endless.served;
        ASSERT_EQ(reader.next().kind, LineReader::Kind::Skipped);
        EXPECT_LE(endless.served - before, kMost);
        EXPECT_EQ(reader.number(), 1);
    }
    EXPECT_LE(endless.served - reader.bytesRead(), EndlessLine::kBlock); // what is read, but for the block under way
    EXPECT_GE(endless.served, std::uint64_t{500} * kLimit);

    // A long line that ends: told once, then the next line as it stands.
    std::istringstream ending(std::string(5 * kLimit, 'x') + "\r\nprint lives\n");
    LineReader after(ending, kLimit);
    EXPECT_EQ(after.next().kind, LineReader::Kind::TooLong);
    LineReader::Read read = after.next();
    while (read.kind == LineReader::Kind::Skipped) read = after.next();
    EXPECT_EQ(read.kind, LineReader::Kind::Line);
    EXPECT_EQ(read.text, "print lives");
    EXPECT_EQ(after.number(), 2);
    EXPECT_EQ(after.next().kind, LineReader::Kind::End);
}

TEST(ScriptInput, AReadThatFailsEndsTheRunAndSaysWhy)
{
    using Then = TrickleBuffer::Then;
    const struct {
        std::string script;
        Then then;
        std::string line;
        Stream stream;
    } rows[] = {
        {"print lives\nset li", Then::IoError, "rollumo-sim: -:2: cannot read: Input/output error", Stream::Err},
        {"print lives\nset li", Then::IoError, "lives = 0", Stream::Out},
        {"print lives\n", Then::IoError, "rollumo-sim: -:2: cannot read: Input/output error", Stream::Err},
        {"", Then::NoMemory, "rollumo-sim: -:1: cannot read: Cannot allocate memory", Stream::Err},
        {"\xEF\xBB\xBFset lives 4\rprint lives\r", Then::NoMemory, "lives = 4", Stream::Out},
    };
    for (const auto& row : rows) {
        const SimRun run = trickled(row.script, row.then);
        expectRow({row.script, row.line, row.stream, 2}, run, "");
        // The failure is the last thing said.
        const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
        EXPECT_NE(last.find(": cannot read: "), std::string::npos) << run.err;
    }
}

TEST(ScriptInput, NumbersTakeOneSignAndFitASingleBeforeTheyAreConverted)
{
    std::vector<Row> rows;
    for (const char* bad : {"+-5", "-+5", "++5", "--5", "+", "-", "+ 5"}) {
        rows.push_back({std::string("set lives ") + bad,
                        std::string("rollumo-sim: -:1: '") + bad + "' is not a whole number", Stream::Err, 2});
        rows.push_back({std::string("set frmstart.Label1.Left ") + bad,
                        std::string("rollumo-sim: -:1: '") + bad + "' is not a finite number", Stream::Err, 2});
    }
    const std::vector<Row> more = {
        {"set lives +5\nprint lives", "lives = 5", Stream::Out, 0},
        {"set lives -0\nprint lives", "lives = 0", Stream::Out, 0},
        {"set frmstart.Label1.Left +.5\nprint frmstart.Label1.Left", "frmstart.Label1.Left = 0.5", Stream::Out, 0},
        {"set frmstart.Label1.Left -0\nprint frmstart.Label1.Left", "frmstart.Label1.Left = 0", Stream::Out, 0},
        {"tick +-5", "rollumo-sim: -:1: '+-5' is not a tick count (0 to 2147483647)", Stream::Err, 2},
        {"keydown +-39", "rollumo-sim: -:1: '+-39' is not a key code", Stream::Err, 2},
        {"set frmgame.lbltime.Caption \"1\"", "rollumo-sim: -:1: frmgame is not loaded", Stream::Err, 2},
        // The largest single, every digit, fits; anything above it does not.
        {"set frmstart.Label1.Left 340282346638528859811704183484516925440\nprint frmstart.Label1.Left",
         "frmstart.Label1.Left = 340282346638528859811704183484516925440", Stream::Out, 0},
        {"set frmstart.Label1.Left 340282350000000000000000000000000000000",
         "rollumo-sim: -:1: value 340282350000000000000000000000000000000 does not fit frmstart.Label1.Left",
         Stream::Err, 2},
        {"set frmstart.Label1.Left 3.4028236e38",
         "rollumo-sim: -:1: value 3.4028236e38 does not fit frmstart.Label1.Left", Stream::Err, 2},
        {"set frmstart.Label1.Top -1e300", "rollumo-sim: -:1: value -1e300 does not fit frmstart.Label1.Top",
         Stream::Err, 2},
        {"set frmstart.Label1.FontSize 1e39", "rollumo-sim: -:1: value 1e39 does not fit frmstart.Label1.FontSize",
         Stream::Err, 2},
        {"set frmstart.Label1.Left 1e400", "rollumo-sim: -:1: '1e400' is not a finite number", Stream::Err, 2},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    expectRows(rows);
}

TEST(ScriptInput, TickCountsStopAtTwoToThe31AndTimersWithoutIntervalDoNotTick)
{
    const std::string play = "click frmstart.opt(0)\nclick frmstart.cmdplay\n";
    expectRows({
        // Counts are checked before anything ticks: an unloaded screen
        // shows that the largest one was taken.
        {"tick 2147483647", "rollumo-sim: -:1: frmgame is not loaded", Stream::Err, 2},
        {"tick 2147483648", "rollumo-sim: -:1: '2147483648' is not a tick count (0 to 2147483647)", Stream::Err, 2},
        {"tick frmgameover.Timer1 9223372036854775807",
         "rollumo-sim: -:1: '9223372036854775807' is not a tick count (0 to 2147483647)", Stream::Err, 2},
        {"tick 99999999999999999999", "rollumo-sim: -:1: '99999999999999999999' is not a tick count (0 to 2147483647)",
         Stream::Err, 2},
        {play + "set frmgame.gametimer.Interval 0\ntick", "rollumo-sim: -:4: the timer's Interval is 0", Stream::Err,
         2},
        {play + "set frmgame.gametimer.Interval 0\ntick 5\nprint frmgame.ticks", "frmgame.ticks = 0", Stream::Out, 2},
        {play + "set frmgame.gametimer.Interval 0\nset frmgame.gametimer.Interval 1\ntick\nprint frmgame.ticks",
         "frmgame.ticks = 1", Stream::Out, 0},
        {play + "set lives 0\ntick\nset frmgameover.Timer1.Interval 0\ntick frmgameover.Timer1",
         "rollumo-sim: -:6: the timer's Interval is 0", Stream::Err, 2},
    });
}

TEST(ScriptInput, TextsAreUtf8AndSurrogatePairsMakeOneCharacter)
{
    const auto set = [](const std::string& value) { return "set frmstart.Label1.Caption " + value; };
    const std::string print = "\nprint frmstart.Label1.Caption";
    std::vector<Row> rows = {
        {set("\"\\ud83d\\ude00\"") + print, "frmstart.Label1.Caption = \"\xF0\x9F\x98\x80\"", Stream::Out, 0},
        {set("\"\\uD83D\\uDE00!\"") + print, "frmstart.Label1.Caption = \"\xF0\x9F\x98\x80!\"", Stream::Out, 0},
        {set("\"\xF0\x9F\x98\x80 \xC3\xA9 \\u00e9\"") + print,
         "frmstart.Label1.Caption = \"\xF0\x9F\x98\x80 \xC3\xA9 \xC3\xA9\"", Stream::Out, 0},
        {set("\"\xF4\x8F\xBF\xBF\"") + print, "frmstart.Label1.Caption = \"\xF4\x8F\xBF\xBF\"", Stream::Out, 0},
    };
    // What is not UTF-8 is echoed as \xHH.
    const std::pair<const char*, const char*> bad[] = {
        {"\"\\ud83d\"", "\"\\ud83d\""},
        {"\"\\ude00\"", "\"\\ude00\""},
        {"\"\\ude00\\ud83d\"", "\"\\ude00\\ud83d\""},
        {"\"\\ud83d\\u0041\"", "\"\\ud83d\\u0041\""},
        {"\"\\ud83d\\\"", "\"\\ud83d\\\""},
        {"\"\\ud83dx\"", "\"\\ud83dx\""},
        {"\"\\ud83d\\ud83d\"", "\"\\ud83d\\ud83d\""},
        {"\"\xFF\"", "\"\\xff\""},
        {"\"\xC0\xAF\"", "\"\\xc0\\xaf\""},
        {"\"\xE0\x80\xAF\"", "\"\\xe0\\x80\\xaf\""},
        {"\"\xED\xA0\xBD\"", "\"\\xed\\xa0\\xbd\""},
        {"\"\xF4\x90\x80\x80\"", "\"\\xf4\\x90\\x80\\x80\""},
        {"\"\xE2\x82\"", "\"\\xe2\\x82\""},
        {"\"\x80\"", "\"\\x80\""},
        {"\"\xC3\"", "\"\\xc3\""},
    };
    for (const auto& [text, echoed] : bad)
        rows.push_back(
            {set(text), std::string("rollumo-sim: -:1: '") + echoed + "' is not a quoted text", Stream::Err, 2});
    expectRows(rows);
}

TEST(ScriptInput, ControlBytesOfABadLineAreEchoedEscaped)
{
    expectRows({
        {std::string("fo\0o", 4), "rollumo-sim: -:1: unknown command 'fo\\u0000o'", Stream::Err, 2},
        {"\x1B]0;owned\x07", "rollumo-sim: -:1: unknown command '\\u001b]0;owned\\u0007'", Stream::Err, 2},
        {"set lives \x1B[2J", "rollumo-sim: -:1: '\\u001b[2J' is not a whole number", Stream::Err, 2},
        {"click frmstart.\x7F", "rollumo-sim: -:1: unknown control 'frmstart.\\u007f'", Stream::Err, 2},
        {"set frmstart.Label1.Caption \"a\tb\x08", "rollumo-sim: -:1: '\"a\\tb\\b' is not a quoted text", Stream::Err,
         2},
        {"print \x0C", "rollumo-sim: -:1: unknown name '\\f'", Stream::Err, 2},
        // C1 controls (CSI is U+009B) and bytes that are not UTF-8, which a
        // terminal may take as CSI too; what is UTF-8 and printable stays.
        {"frob\xC2\x9B"
         "31m",
         "rollumo-sim: -:1: unknown command 'frob\\u009b31m'", Stream::Err, 2},
        {"frob\x9B"
         "31m",
         "rollumo-sim: -:1: unknown command 'frob\\x9b31m'", Stream::Err, 2},
        {"click frmstart.\xC2\x80\xC2\x9F\xC2\xA0\xC3\xA9",
         "rollumo-sim: -:1: unknown control 'frmstart.\\u0080\\u009f\xC2\xA0\xC3\xA9'", Stream::Err, 2},
        {"tick \xE2\x82\xAC\xE2\x82\xF0\x9F\x98\x80",
         "rollumo-sim: -:1: '\xE2\x82\xAC\\xe2\\x82\xF0\x9F\x98\x80' is not a tick count (0 to 2147483647)",
         Stream::Err, 2},
        {"keydown 40 \xED\xA0\x80", "rollumo-sim: -:1: unknown modifier '\\xed\\xa0\\x80'", Stream::Err, 2},
        // print writes a C1 control of a text the same way.
        {"set frmstart.Label1.Caption \"a\\u009bb\xC2\x85\"\nprint frmstart.Label1.Caption",
         "frmstart.Label1.Caption = \"a\\u009bb\\u0085\"", Stream::Out, 0},
    });
}

// A replay's pace: a tick a turn, and the caller comes back for the rest.
struct OneTickATurn final : TickPace {
    bool given = false;
    bool due(const Screen&, std::size_t) override { return !std::exchange(given, true); }
};

TEST(ScriptInput, ALineAfterTheEndIsAnErrorWhenAPacedTickEndsTheProgram)
{
    // The right arrow from the start loses a life on the 13th tick, which
    // is fatal below -32768 lives: the replay has resumed the line by
    // then, and reads the rest of the script.
    std::istringstream in("click frmstart.opt(0)\nclick frmstart.cmdplay\nset lives -32768\nkeydown 39\ntick 20\n"
                          "# a note\n\nprint lives\ntick\n");
    std::ostringstream out, err;
    Simulation sim(out, err);
    OneTickATurn pace;
    sim.runner.setPace(&pace);
    int turns = 0;
    while (!sim.runner.stopped() && turns < 100) {
        ++turns;
        pace.given = false;
        sim.runner.continueTicks();
        if (sim.runner.ticking()) continue;
        // A caller may stop at the end of the program; the rest has been
        // read by then.
        if (sim.runner.stopped()) break;
        if (!sim.runner.runNext(in)) break;
    }
    EXPECT_TRUE(SimRun::holds(out.str(), "fatal: Overflow")) << out.str();
    EXPECT_EQ(err.str(), "rollumo-sim: -:8: the program has ended\nrollumo-sim: -:9: the program has ended\n");
    EXPECT_GT(turns, 12);
    EXPECT_EQ(sim.runner.exitCode(), 3);
    EXPECT_FALSE(sim.runner.runNext(in));
}

} // namespace
} // namespace rollumo::test
