// A recording that --verify passes replays to the game that was played:
// every edit of a tick count, a key, a click, a timer's run or a
// checkpoint's value that changes the replayed game fails, and names its
// line; edits that change nothing of the game (line ends, a byte-order
// mark, blanks) pass. The recordings are made as the windows make them
// of a replay: the recorder on the program's events, with the script's
// set lines.
#include "script/recorder.h"
#include "script/simulation.h"
#include "script_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace rollumo {
namespace {

using test::joinLines;
using test::linesOf;

std::string golden(const std::string& name)
{
    std::ifstream in(std::string(ROLLUMO_SOURCE_DIR) + "/tests/scripts/" + name);
    EXPECT_TRUE(in.is_open()) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// The recording of `script` replayed, as `rollumo --record R --replay S`
// writes it (without its header).
std::string recordReplay(const std::string& script)
{
    std::vector<std::string> lines;
    std::ostringstream out, err;
    Simulation sim(out, err);
    {
        Recorder recorder(sim.program, std::make_unique<MemoryLines>(lines), err);
        sim.runner.onSet([&recorder](std::string_view line, bool done) { recorder.scriptSet(line, done); });
        std::istringstream in(script);
        sim.runner.runAll(in);
        sim.runner.onSet({});
    }
    return joinLines(lines);
}

struct Verified {
    int exitCode;
    std::string err;
};

// rollumo-sim --verify game.sim, in this process.
Verified verify(const std::string& recording)
{
    std::ostringstream out, err;
    Simulation sim(out, err);
    sim.runner.nameInput("rollumo-sim", "game.sim");
    sim.runner.verifyCheckpoints("game.sim");
    sim.runner.requireLineEnds(true);
    std::istringstream in(recording);
    sim.runner.runAll(in);
    sim.runner.tellHiddenErrors();
    return {sim.runner.exitCode(), err.str()};
}

// The game a script plays, as an outsider sees it: the whole state after
// each run of ticks and at the end, and every event line printed. Two
// scripts that give the same course play the same game.
std::string courseOf(const std::string& script)
{
    std::string withDumps;
    for (const std::string& line : linesOf(script)) {
        if (line.starts_with("#")) continue;
        withDumps += line + '\n';
        if (line.starts_with("tick")) withDumps += "dump\n";
    }
    withDumps += "dump\n";
    std::ostringstream out, err;
    Simulation sim(out, err);
    std::istringstream in(withDumps);
    sim.runner.runAll(in);
    return out.str();
}

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A verify failure that names where: a line of the file, or its end.
bool namesItsLine(const std::string& err)
{
    if (err == "verify: game.sim ends before its last checkpoint\n") return true;
    for (const std::string_view head : {"verify: game.sim:", "rollumo-sim: game.sim:"}) {
        if (!err.starts_with(head)) continue;
        const std::string_view rest = std::string_view(err).substr(head.size());
        const std::size_t colon = rest.find(": ");
        return colon != std::string_view::npos && allDigits(rest.substr(0, colon)) && rest.size() > colon + 3;
    }
    return false;
}

std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Edits of one line that may change the game: other counts, the other
// key direction, another key, the line gone.
std::vector<std::string> editsOf(const std::string& line)
{
    std::vector<std::string> out;
    const auto w = wordsOf(line);
    if (!w.empty() && w[0] == "tick" && w.size() <= 3 && allDigits(w.back())) {
        const long long n = std::stoll(w.back());
        const std::string head = w.size() == 3 ? "tick " + w[1] + " " : "tick ";
        for (const long long other : {n + 1, n - 1, n + 2500, 0LL})
            if (other >= 0 && other != n) out.push_back(head + std::to_string(other));
    } else if (w.size() >= 2 && (w[0] == "keydown" || w[0] == "keyup") && allDigits(w[1])) {
        std::string modifiers;
        for (std::size_t i = 2; i < w.size(); ++i) modifiers += " " + w[i];
        const int code = std::stoi(w[1]);
        out.push_back((w[0] == "keydown" ? "keyup " : "keydown ") + w[1] + modifiers);
        if (code >= 37 && code <= 40) out.push_back(w[0] + " " + std::to_string(37 + (code - 37 + 1) % 4) + modifiers);
    }
    if (!line.starts_with("#") && !line.empty()) out.emplace_back(); // the line dropped
    return out;
}

// Checkpoints with one value changed: the random source's state, the
// play screen at a game's end, and a spread of the rest.
std::vector<std::string> checkpointEditsOf(const std::string& line)
{
    std::vector<std::string> out;
    constexpr std::string_view mark = "# checkpoint {";
    if (!line.starts_with(mark)) return out;
    std::size_t index = 0;
    for (std::size_t at = mark.size(); at < line.size() && line[at] == '"'; ++index) {
        const std::size_t nameEnd = line.find('"', at + 1);
        const std::string name = line.substr(at + 1, nameEnd - at - 1);
        const std::size_t valueAt = nameEnd + 2; // past the colon
        std::size_t valueEnd = valueAt;
        if (line[valueAt] == '"') {
            for (valueEnd = valueAt + 1; line[valueEnd] != '"'; ++valueEnd)
                if (line[valueEnd] == '\\') ++valueEnd;
            ++valueEnd;
        } else {
            while (line[valueEnd] != ',' && line[valueEnd] != '}') ++valueEnd;
        }
        const std::string value = line.substr(valueAt, valueEnd - valueAt);
        at = valueEnd + 1;
        if (name != "checkpoint.random" && name != "end.frmgame.shpball.Top" && name != "end.frmgame.lbltime.Caption" &&
            index % 97 != 5)
            continue;
        std::string changed;
        if (value == "true") changed = "false";
        else if (value == "false") changed = "true";
        else if (value.front() == '"') changed = value.substr(0, value.size() - 1) + "x\"";
        else changed = value + "1";
        out.push_back(line.substr(0, valueAt) + changed + line.substr(valueEnd));
    }
    return out;
}

// A lost Impossible game, the game-over title grown for a while, then an
// Easy game with a life lost, and the quit.
const std::string kTwoGames = "click frmstart.opt(3)\nclick frmstart.cmdplay\ntick 4\nkeydown 38\ntick 40\n"
                              "tick frmgameover.Timer1 4\nclick frmgameover.cmdmain\nclick frmstart.opt(0)\n"
                              "click frmstart.cmdplay\nkeydown 39\ntick 20\nkeyup 39\nkeydown 40\ntick 30\n"
                              "keyup 40\nclick frmgame.lbltime\ntick 5\nclose frmgame\ntick frmgameover.Timer1 3\n"
                              "click frmgameover.cmdquit\n";

struct Recording {
    const char* name;
    std::string script;
};

std::vector<Recording> recordings()
{
    return {{"full_game_easy", golden("full_game_easy.sim")},
            {"teleport_and_win", golden("teleport_and_win.sim")},
            {"two games", kTwoGames}};
}

TEST(VerifySweep, EveryEditThatChangesTheGameFailsAndNamesItsLine)
{
    for (const Recording& r : recordings()) {
        const std::string recording = recordReplay(r.script);
        ASSERT_EQ(verify(recording).exitCode, 0) << r.name << ": " << verify(recording).err;
        const std::string course = courseOf(recording);
        const auto lines = linesOf(recording);
        int changing = 0, kept = 0, checkpointEdits = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto edits = editsOf(lines[i]);
            const auto values = checkpointEditsOf(lines[i]);
            for (const std::string& edit : edits) {
                auto changed = lines;
                if (edit.empty()) changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
                else changed[i] = edit;
                const std::string text = joinLines(changed);
                if (courseOf(text) == course) {
                    ++kept;
                    continue;
                }
                ++changing;
                const Verified v = verify(text);
                EXPECT_NE(v.exitCode, 0) << r.name << " line " << i + 1 << ": '" << lines[i] << "' as '" << edit
                                         << "' changes the game but verifies";
                if (v.exitCode == 4) {
                    EXPECT_TRUE(namesItsLine(v.err)) << v.err;
                }
            }
            for (const std::string& edit : values) {
                ++checkpointEdits;
                auto changed = lines;
                changed[i] = edit;
                ++changing;
                const Verified v = verify(joinLines(changed));
                EXPECT_EQ(v.exitCode, 4) << r.name << " line " << i + 1 << ": " << edit.substr(0, 200);
                EXPECT_TRUE(namesItsLine(v.err)) << v.err;
            }
        }
        // The sweep met the game: most edits change it.
        EXPECT_GT(changing, 50) << r.name;
        EXPECT_GT(changing, kept) << r.name;
        EXPECT_GT(checkpointEdits, 20) << r.name;
    }
}

TEST(VerifySweep, EditsThatLeaveTheGameAlonePass)
{
    const std::string recording = recordReplay(golden("full_game_easy.sim"));
    const auto ends = [](const std::string& text, const std::string& end) {
        std::string out;
        for (const std::string& line : linesOf(text)) out += line + end;
        return out;
    };
    const auto crlf = [&](const std::string& text) { return ends(text, "\r\n"); };
    const auto cr = [&](const std::string& text) { return ends(text, "\r"); };
    const auto blanks = [](const std::string& text) {
        std::string out;
        for (const std::string& line : linesOf(text)) out += "  " + line + " \t\n\n";
        return out;
    };
    for (const std::string& text : {crlf(recording), cr(recording), "\xEF\xBB\xBF" + recording, blanks(recording),
                                    "\n\n# a note\n" + recording + "\n# another\n"}) {
        const Verified v = verify(text);
        EXPECT_EQ(v.exitCode, 0) << v.err;
        EXPECT_EQ(v.err, "");
    }
}

// The line that ends a recording's step, as a kill or a full disk could
// leave it: cut within the line, or after a tick whose checkpoint is gone.
TEST(VerifySweep, ARecordingCutShortSaysSo)
{
    const std::string recording = recordReplay(kTwoGames);
    const auto lines = linesOf(recording);
    // The tick line of the first lost life, without its checkpoint.
    std::size_t lost = 0;
    while (lost + 1 < lines.size() &&
           !(lines[lost].starts_with("tick ") && lines[lost + 1].starts_with("# checkpoint")))
        ++lost;
    ASSERT_LT(lost + 1, lines.size());
    ++lost;
    const std::vector<std::string> upToTick(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lost));
    Verified v = verify(joinLines(upToTick));
    EXPECT_EQ(v.exitCode, 4);
    EXPECT_EQ(v.err, "verify: game.sim ends before its last checkpoint\n");

    // A torn last line is not run: "tick 1" of "tick 13".
    std::string torn = joinLines(upToTick);
    torn.pop_back();
    torn.pop_back();
    v = verify(torn);
    EXPECT_NE(v.exitCode, 0);
    EXPECT_EQ(v.err, "rollumo-sim: game.sim:" + std::to_string(lost) + ": the line has no end\n");
    // Torn within the checkpoint after it: the turn has none.
    const std::string half = joinLines(upToTick) + lines[lost].substr(0, 40);
    v = verify(half);
    EXPECT_EQ(v.exitCode, 4);
    EXPECT_EQ(v.err, "rollumo-sim: game.sim:" + std::to_string(lost + 1) +
                         ": the line has no end\nverify: game.sim ends before its last checkpoint\n");
    // A plain run still takes a last line without its end.
    std::ostringstream out, err;
    Simulation sim(out, err);
    std::istringstream in("print lives");
    sim.runner.runAll(in);
    EXPECT_EQ(out.str(), "event: load frmstart\nevent: show frmstart\nlives = 0\n");
}

TEST(VerifySweep, ARecordingOfAReplayCarriesItsSetLines)
{
    for (const char* name : {"teleport_and_win.sim", "door_and_squares.sim", "rank_texts.sim", "growing_title.sim"}) {
        const std::string script = golden(name);
        const std::string recording = recordReplay(script);
        std::size_t sets = 0;
        for (const std::string& line : linesOf(script)) sets += line.starts_with("set ");
        std::size_t recorded = 0;
        for (const std::string& line : linesOf(recording)) recorded += line.starts_with("set ");
        EXPECT_GT(sets, 0u) << name;
        EXPECT_EQ(recorded, sets) << name;
        const Verified v = verify(recording);
        EXPECT_EQ(v.exitCode, 0) << name << ": " << v.err;
    }
}

// After 20 error lines the rest are counted, once, at the end.
TEST(ErrorLines, TwentyAreShownAndTheRestCounted)
{
    for (const int bad : {20, 21, 500}) {
        std::string script;
        for (int i = 0; i < bad; ++i) script += "bogus\n";
        std::ostringstream out, err;
        {
            Simulation sim(out, err);
            sim.runner.nameInput("rollumo-sim", "many.sim");
            std::istringstream in(script + "print lives\n");
            sim.runner.runAll(in);
            EXPECT_EQ(sim.runner.exitCode(), 2);
        }
        const auto lines = linesOf(err.str());
        ASSERT_EQ(lines.size(), bad > 20 ? 21u : 20u) << bad;
        EXPECT_EQ(lines[0], "rollumo-sim: many.sim:1: unknown command 'bogus'");
        EXPECT_EQ(lines[19], "rollumo-sim: many.sim:20: unknown command 'bogus'");
        const std::string more = bad == 21 ? "1 more error" : "480 more errors";
        if (bad > 20) {
            EXPECT_EQ(lines[20], "rollumo-sim: many.sim: " + more);
        }
        EXPECT_NE(out.str().find("lives = 0"), std::string::npos);
    }
}

} // namespace
} // namespace rollumo
