// Recording a session as a script and verifying it: what the lifecycle
// handled is written, in its order, with runs of ticks merged and a
// checkpoint after each turn of the game and the end of the program; a
// recording replays to the same checkpoints, and a changed one fails at
// the first checkpoint it no longer reaches.
#include "script/checkpoint.h"
#include "script/recorder.h"
#include "script/recording_file.h"
#include "script/simulation.h"
#include "script_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace rollumo {
namespace {

namespace fs = std::filesystem;

using test::joinLines;
using test::linesOf;

class TempFile {
public:
    TempFile()
        : path_(fs::temp_directory_path() /
                ("rollumo_recording_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++) + ".sim"))
    {
    }
    ~TempFile() { fs::remove(path_); }
    const fs::path& path() const { return path_; }
    std::string text() const
    {
        std::ifstream in(path_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

// A headless game whose events are recorded into a file.
struct RecordedGame {
    std::ostringstream out, err, recorderErr;
    Simulation sim{out, err};
    TempFile file;
    std::unique_ptr<Recorder> recorder;

    RecordedGame()
    {
        auto f = RecordingFile::create(file.path().string());
        EXPECT_TRUE(f) << f.why();
        if (f) recorder = std::make_unique<Recorder>(sim.program, std::move(*f), recorderErr);
    }
    void run(const std::string& script)
    {
        std::istringstream in(script);
        sim.runner.runAll(in);
    }
    // The recording so far; the pending run of ticks is written when the
    // recorder goes.
    std::string finish()
    {
        recorder.reset();
        return file.text();
    }
};

std::string record(const std::string& script)
{
    RecordedGame game;
    game.run(script);
    return game.finish();
}

struct Verified {
    int exitCode;
    std::string out, err;
};

Verified verify(const std::string& recording)
{
    std::ostringstream out, err;
    Simulation sim(out, err);
    sim.runner.verifyCheckpoints("game.sim");
    std::istringstream in(recording);
    sim.runner.runAll(in);
    return {sim.runner.exitCode(), out.str(), err.str()};
}

// Lines that are not checkpoints; checkpoints as "# checkpoint".
std::vector<std::string> shape(const std::string& recording)
{
    std::vector<std::string> out;
    for (std::string& line : linesOf(recording)) out.push_back(checkpointJson(line) ? "# checkpoint" : line);
    return out;
}

const std::string kImpossibleLost = "click frmstart.opt(3)\n"
                                    "click frmstart.cmdplay\n"
                                    "tick 4\n"
                                    "keydown 38\n"
                                    "tick 40\n"; // up into the top wall: the only life goes

TEST(Recording, WritesWhatTheLifecycleHandledWithTickRunsMerged)
{
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> recorded;
    };
    const std::vector<Case> cases{
        {"the warning box: the click is written once", "click frmstart.cmdplay\n", {"click frmstart.cmdplay"}},
        {"prints and sets are not events; ticks across them are one run",
         "click frmstart.opt(0)\nclick frmstart.cmdplay\ntick 3\nprint score\ntick 2\n"
         "keydown 40 shift alt\ntick\nkeyup 37 ctrl\ntick 0\n",
         {"click frmstart.opt(0)", "click frmstart.cmdplay", "# checkpoint", "tick 5", "keydown 40 shift alt", "tick 1",
          "keyup 37 ctrl"}},
        {"turned-away events are not written",
         "set frmstart.cmdplay.Enabled false\nclick frmstart.cmdplay\nclick frmgame.wall(3)\ntick\n"
         "keydown 40\nclose frmhelp\nclick frmstart.Label1\n",
         {}},
        {"a life lost ends its run of ticks; the run goes on after the state, and the last run ends on the state",
         "click frmstart.opt(0)\nclick frmstart.cmdplay\nkeydown 39\ntick 20\n",
         {"click frmstart.opt(0)", "click frmstart.cmdplay", "# checkpoint", "keydown 39", "tick 13", "# checkpoint",
          "tick 7", "# checkpoint"}},
        {"a square collected, then the next one",
         "click frmstart.opt(0)\nclick frmstart.cmdplay\nkeydown 40\ntick 53\nkeydown 39\ntick 12\ntick 13\n",
         {"click frmstart.opt(0)", "click frmstart.cmdplay", "# checkpoint", "keydown 40", "tick 53", "keydown 39",
          "tick 13", "# checkpoint", "tick 12", "# checkpoint"}},
        {"a game ends: ticks up to its last, then the state; the next timer on its own line",
         kImpossibleLost + "tick frmgameover.Timer1 3\nclick frmgameover.cmdmain\n",
         {"click frmstart.opt(3)", "click frmstart.cmdplay", "# checkpoint", "tick 4", "keydown 38", "tick 13",
          "# checkpoint", "tick frmgameover.Timer1 3", "# checkpoint", "click frmgameover.cmdmain"}},
        {"the end of the program: the state before its last event and after it",
         kImpossibleLost + "click frmgameover.cmdquit\n",
         {"click frmstart.opt(3)", "click frmstart.cmdplay", "# checkpoint", "tick 4", "keydown 38", "tick 13",
          "# checkpoint", "# checkpoint", "click frmgameover.cmdquit", "# checkpoint"}},
        {"closing the play window ends the game and then the program",
         "click frmstart.cmdhelp\nclick frmstart.opt(1)\nclick frmstart.cmdplay\ntick 2\nclose frmgame\n"
         "close frmhelp\n",
         {"click frmstart.cmdhelp", "click frmstart.opt(1)", "click frmstart.cmdplay", "# checkpoint", "tick 2",
          "close frmgame", "# checkpoint", "# checkpoint", "close frmhelp", "# checkpoint"}},
    };
    for (const Case& c : cases) EXPECT_EQ(shape(record(c.script)), c.recorded) << c.what;
}

TEST(Recording, ACheckpointHoldsTheStateDumpShows)
{
    const auto lines = linesOf(record(kImpossibleLost + "click frmgameover.cmdquit\n"));
    ASSERT_EQ(lines.size(), 10u);
    // The game has started: one life on Impossible.
    EXPECT_NE(lines[2].find("\"frmgame.state\":\"shown\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"lives\":1,\"score\":0,\"level\":1"), std::string::npos);
    // After the game: the game-over screen shows the rank of no score.
    EXPECT_NE(lines[6].find("\"frmgame.state\":\"unloaded\",\"frmgameover.state\":\"shown\""), std::string::npos);
    EXPECT_NE(lines[6].find("\"lives\":0"), std::string::npos);
    // Before the quit, which takes every screen away, the same screens show;
    // after it none is loaded.
    EXPECT_EQ(lines[7], lines[6]);
    EXPECT_NE(lines[9].find("\"frmgameover.state\":\"unloaded\""), std::string::npos);

    // The game's end holds the play screen as the last tick left it, and
    // every checkpoint the random source's state.
    EXPECT_NE(lines[6].find("\"end.frmgame.shpball.Left\":"), std::string::npos);
    EXPECT_NE(lines[6].find("\"end.frmgame.lbltime.Caption\":"), std::string::npos);
    EXPECT_EQ(lines[2].find("\"end.frmgame."), std::string::npos);
    for (const std::size_t i : {2, 6, 7, 9}) EXPECT_NE(lines[i].find("\"checkpoint.random\":"), std::string::npos) << i;
}

TEST(Recording, AnEventTurnedAwayDuringTheMessageBoxIsNotWritten)
{
    // A host whose message box lets another click in while it is open, as
    // a window system may.
    struct BoxHost final : Host {
        std::function<void()> whileOpen;
        void screenLoaded(Screen&) override {}
        void screenShown(Screen&) override {}
        void screenUnloaded(Screen&) override {}
        void messageBox(std::string_view, std::string_view, int) override { whileOpen(); }
        void repaint() override {}
        void programEnded() override {}
        void fatalError(std::string_view) override {}
    } host;
    Program program(host);
    program.start();
    TempFile file;
    std::ostringstream err;
    auto created = RecordingFile::create(file.path().string());
    ASSERT_TRUE(created) << created.why();
    auto recorder = std::make_unique<Recorder>(program, std::move(*created), err);
    Delivery during{};
    host.whileOpen = [&] { during = program.lifecycle.click(program.frmstart, *program.frmstart.find("opt(0)")); };

    ASSERT_EQ(program.lifecycle.click(program.frmstart, *program.frmstart.find("cmdplay")), Delivery::Handled);
    EXPECT_EQ(during, Delivery::Busy);
    recorder.reset();
    EXPECT_EQ(linesOf(file.text()), std::vector<std::string>{"click frmstart.cmdplay"});
}

TEST(Recording, StartsWithTheVersionDateAndOptions)
{
    RecordedGame game;
    game.recorder->writeHeader("9.8.7", "--record 'my game.sim' --scale 2");
    game.run("click frmstart.opt(0)\nclick frmstart.cmdplay\n");
    const auto lines = linesOf(game.finish());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "# recorded by rollumo 9.8.7");
    EXPECT_TRUE(lines[1].starts_with("# date: 20")) << lines[1];
    EXPECT_EQ(lines[1].size(), std::string("# date: 2025-01-31T23:59:59+0100").size()) << lines[1];
    EXPECT_EQ(lines[2], "# options: --record 'my game.sim' --scale 2");
    EXPECT_EQ(lines[3], "click frmstart.opt(0)");
    EXPECT_EQ(verify(joinLines(lines)).exitCode, 0);
}

TEST(Recording, AFailedWriteStopsTheRecordingWithOneLineAndTheGameGoesOn)
{
    auto file = RecordingFile::create("/dev/full");
    ASSERT_TRUE(file) << file.why();
    std::ostringstream out, err, recorderErr;
    Simulation sim(out, err);
    Recorder recorder(sim.program, std::move(*file), recorderErr);
    std::istringstream in("click frmstart.opt(0)\nclick frmstart.cmdplay\ntick 30\nkeydown 40\ntick 10\n");
    sim.runner.runAll(in);
    EXPECT_TRUE(recorder.stopped());
    EXPECT_EQ(recorderErr.str(), "rollumo: recording to /dev/full stopped: No space left on device\n");
    EXPECT_EQ(sim.program.frmgame.ticks, 40);
    EXPECT_EQ(sim.runner.exitCode(), 0);
}

TEST(Recording, CannotCreateAFileInAMissingFolder)
{
    const auto file = RecordingFile::create("/nonexistent-folder/game.sim");
    ASSERT_FALSE(file);
    EXPECT_EQ(file.why(), "No such file or directory");
}

// A folder of its own for the files a claimed recording may leave.
class TempFolder {
public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("rollumo_claim_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++)))
    {
        fs::create_directory(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Every name in the folder, in order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
std::string readText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}
using Names = std::vector<std::string>;

TEST(ClaimedRecording, AFileIsReplacedOnlyWhenTheRecordingBegins)
{
    TempFolder folder;
    const std::string path = folder / "game.sim";
    writeText(path, "old\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        auto claimed = RecordingFile::claim(path);
        ASSERT_TRUE(claimed) << claimed.why();
        EXPECT_EQ(readText(path), "old\n");
        EXPECT_EQ(folder.names(), Names{"game.sim"});
        ASSERT_TRUE((*claimed)->begin());
        ASSERT_TRUE((*claimed)->writeLine("click frmstart.opt(0)"));
        EXPECT_EQ(readText(path), "click frmstart.opt(0)\n");
        EXPECT_EQ(folder.names(), Names{"game.sim"});
    }
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ClaimedRecording, ARecordingThatNeverBeginsLeavesEverythingAsItWas)
{
    TempFolder folder;
    writeText(folder / "old.sim", "old\n");
    {
        auto old = RecordingFile::claim(folder / "old.sim");
        auto fresh = RecordingFile::claim(folder / "new.sim");
        ASSERT_TRUE(old) << old.why();
        ASSERT_TRUE(fresh) << fresh.why();
    }
    EXPECT_EQ(folder.names(), Names{"old.sim"});
    EXPECT_EQ(readText(folder / "old.sim"), "old\n");
}

TEST(ClaimedRecording, ALinkStaysAndTheFileItNamesIsReplaced)
{
    TempFolder folder;
    writeText(folder / "real.sim", "old\n");
    fs::create_symlink("real.sim", folder / "link.sim");
    auto claimed = RecordingFile::claim(folder / "link.sim");
    ASSERT_TRUE(claimed) << claimed.why();
    ASSERT_TRUE((*claimed)->begin());
    ASSERT_TRUE((*claimed)->writeLine("tick"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.sim"));
    EXPECT_EQ(readText(folder / "real.sim"), "tick\n");
    EXPECT_EQ(folder.names(), (Names{"link.sim", "real.sim"}));
}

// flock's locks belong to an open file, so two claims in one process meet
// as two games would.
TEST(ClaimedRecording, ASecondRecorderIsRefusedForAsLongAsTheFirstRecords)
{
    TempFolder folder;
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "an existing file" : "a new name");
        const std::string path = folder / (existing ? "old.sim" : "new.sim");
        if (existing) writeText(path, "old\n");
        const std::string busy = path + " is being recorded by another rollumo";
        auto first = RecordingFile::claim(path);
        ASSERT_TRUE(first) << first.why();
        if (existing) {
            const auto early = RecordingFile::claim(path);
            ASSERT_FALSE(early);
            EXPECT_EQ(early.why(), busy);
        }
        // Two games that claim a new name at once: the one that begins
        // second is refused.
        auto rival = existing ? nullptr : std::move(*RecordingFile::claim(path));
        ASSERT_TRUE((*first)->begin());
        ASSERT_TRUE((*first)->writeLine("first"));
        if (rival) {
            const auto begun = rival->begin();
            ASSERT_FALSE(begun);
            EXPECT_EQ(begun.why(), busy);
            rival.reset();
        }
        const auto late = RecordingFile::claim(path);
        ASSERT_FALSE(late);
        EXPECT_EQ(late.why(), busy);
        first->reset();
        // The first has ended; its file is whole, and free to record into.
        EXPECT_EQ(readText(path), "first\n");
        auto next = RecordingFile::claim(path);
        EXPECT_TRUE(next) << next.why();
    }
}

TEST(ClaimedRecording, WhatCannotBeRecordedIntoSaysWhy)
{
    TempFolder folder;
    fs::create_directory(folder / "folder");
    const auto folderClaim = RecordingFile::claim(folder / "folder");
    ASSERT_FALSE(folderClaim);
    EXPECT_EQ(folderClaim.why(), "cannot create " + folder / "folder" + ": Is a directory");
    const auto missing = RecordingFile::claim(folder / "missing/game.sim");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.why(), "cannot create " + folder / "missing/game.sim" + ": No such file or directory");
    // The path is echoed with its controls escaped.
    const auto controls = RecordingFile::claim(folder / "missing/\x1b[2J");
    ASSERT_FALSE(controls);
    EXPECT_EQ(controls.why(), "cannot create " + folder / "missing/\\u001b[2J" + ": No such file or directory");
    // A stream is written as it is.
    auto full = RecordingFile::claim("/dev/full");
    ASSERT_TRUE(full) << full.why();
    ASSERT_TRUE((*full)->begin());
    const auto written = (*full)->writeLine("tick");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.why(), "No space left on device");
}

// A whole won game, recorded and verified.
std::string wholeEasyGame()
{
    std::ifstream in(std::string(ROLLUMO_SOURCE_DIR) + "/tests/scripts/full_game_easy.sim");
    EXPECT_TRUE(in.is_open());
    return {std::istreambuf_iterator<char>(in), {}};
}

// The whole number a checkpoint holds for `name`; -1 when it holds none.
int valueIn(const std::string& checkpoint, const std::string& name)
{
    const std::string key = "\"" + name + "\":";
    const auto at = checkpoint.find(key);
    return at == std::string::npos ? -1 : std::atoi(checkpoint.c_str() + at + key.size());
}

TEST(Verify, ARecordingReplaysToEveryCheckpoint)
{
    const std::string recording = record(wholeEasyGame());
    const auto s = shape(recording);
    ASSERT_GE(s.size(), 3u);
    // The state before the quit, the quit, the state after it.
    EXPECT_EQ(s[s.size() - 3], "# checkpoint");
    EXPECT_EQ(s[s.size() - 2], "click frmgameover.cmdquit");
    EXPECT_EQ(s.back(), "# checkpoint");
    // Each square has a checkpoint of its own, and so has the change of
    // level: the squares count by one from one checkpoint to the next.
    int squares = 0, level = 0;
    bool level2 = false;
    for (const std::string& line : linesOf(recording)) {
        if (!checkpointJson(line)) continue;
        const int nowSquares = valueIn(line, "squares"), nowLevel = valueIn(line, "level");
        EXPECT_TRUE(nowSquares == squares || nowSquares == squares + 1) << squares << " then " << nowSquares;
        if (nowLevel == 2 && level == 1) level2 = true;
        squares = nowSquares;
        level = nowLevel;
    }
    EXPECT_TRUE(level2);
    EXPECT_GE(squares, 9); // eight olive squares and the magenta one
    const Verified v = verify(recording);
    EXPECT_EQ(v.exitCode, 0) << v.err;
    EXPECT_EQ(v.err, "");
    EXPECT_NE(v.out.find("event: end"), std::string::npos);
}

// The recording with one line replaced.
std::string replaced(const std::string& recording, const std::string& from, const std::string& to)
{
    auto lines = linesOf(recording);
    const auto it = std::find(lines.begin(), lines.end(), from);
    EXPECT_NE(it, lines.end()) << from;
    if (it != lines.end()) *it = to;
    return joinLines(lines);
}

// The text with the first `from` in it replaced.
std::string edited(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string lineNumberOf(const std::string& recording, std::size_t nth_checkpoint)
{
    const auto s = shape(recording);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == "# checkpoint" && seen++ == nth_checkpoint) return std::to_string(i + 1);
    return "none";
}

TEST(Verify, TheFirstDifferenceNamesItsCheckpointLineAndStops)
{
    const std::string recording = record(kImpossibleLost + "click frmgameover.cmdquit\n");
    // The game over; the first checkpoint is the game's start.
    const std::string first = lineNumberOf(recording, 1);
    const std::string second = lineNumberOf(recording, 2);
    const auto checkpoint = linesOf(recording)[std::stoul(first) - 1];
    struct Case {
        const char* what;
        std::string recording;
        std::string err;
    };
    const std::vector<Case> cases{
        {"the key a tick later: the game is not over yet",
         replaced(replaced(recording, "tick 4", "tick 5"), "tick 13", "tick 12"),
         "verify: game.sim:" + first + ": frmgame.state recorded \"unloaded\", replayed \"shown\"\n"},
        {"a value that differs", replaced(recording, checkpoint, edited(checkpoint, "\"score\":0", "\"score\":10")),
         "verify: game.sim:" + first + ": score recorded 10, replayed 0\n"},
        {"a name the replay has and the recording lacks",
         replaced(recording, checkpoint, edited(checkpoint, ",\"lives\":0", "")),
         "verify: game.sim:" + first + ": lives recorded absent, replayed 0\n"},
        {"a name the recording has and the replay lacks",
         replaced(recording, checkpoint, edited(checkpoint, "}", ",\"frmgame.speed\":3}")),
         "verify: game.sim:" + first + ": frmgame.speed recorded 3, replayed absent\n"},
        {"a checkpoint that is not a state", replaced(recording, checkpoint, "# checkpoint {\"lives\":"),
         "rollumo-sim: -:" + first + ": the checkpoint cannot be read\n"},
        {"control bytes in the recorded value are echoed escaped",
         replaced(recording, checkpoint, edited(checkpoint, "\"score\":0", "\"score\":\"\x1b]0;x\x07\xc2\x9b\xff\"")),
         "verify: game.sim:" + first + ": score recorded \"\\u001b]0;x\\u0007\\u009b\\xff\", replayed 0\n"},
    };
    for (const Case& c : cases) {
        const Verified v = verify(c.recording);
        EXPECT_EQ(v.err, c.err) << c.what;
        const bool diverged = c.err.starts_with("verify:");
        EXPECT_EQ(v.exitCode, diverged ? 4 : 2) << c.what;
        // A difference stops the run: the quit after it never comes.
        EXPECT_EQ(v.out.find("event: end") == std::string::npos, diverged) << c.what;
    }
    EXPECT_NE(first, second);
}

// A life lost after a long wait: the right arrow from the start runs the
// ball into a wall 13 ticks later, at tick 493. Then the play window is
// closed, which ends the game and the program.
const std::string kLifeAfterWait = "click frmstart.opt(0)\n"
                                   "click frmstart.cmdplay\n"
                                   "tick 480\n"
                                   "keydown 39\n"
                                   "tick 12\n"
                                   "keyup 39\n"
                                   "tick 10\n"
                                   "close frmgame\n";

// The lines of the text without those that `drop` says to drop.
std::string without(const std::string& text, const std::function<bool(const std::string&)>& drop)
{
    std::vector<std::string> kept;
    for (const std::string& line : linesOf(text))
        if (!drop(line)) kept.push_back(line);
    return joinLines(kept);
}

TEST(Verify, EveryChangeToARealRecordingFailsAndNamesItsLine)
{
    const std::string recording = record(kLifeAfterWait);
    const auto lines = linesOf(recording);
    const auto s = shape(recording);
    // The life, lost on the tick after the key was let go.
    ASSERT_EQ(s, (std::vector<std::string>{"click frmstart.opt(0)", "click frmstart.cmdplay", "# checkpoint",
                                           "tick 480", "keydown 39", "tick 12", "keyup 39", "tick 1", "# checkpoint",
                                           "tick 9", "# checkpoint", "close frmgame", "# checkpoint"}));
    ASSERT_EQ(valueIn(lines[8], "lives"), 4);
    ASSERT_EQ(verify(recording).exitCode, 0) << verify(recording).err;

    std::vector<std::string> swapped = lines;
    std::swap(swapped[3], swapped[4]); // the key before the wait: the life goes at tick 13
    const std::string last = std::to_string(lines.size());
    struct Case {
        const char* what;
        std::string recording;
        int exitCode;
        std::string err;
    };
    const std::vector<Case> cases{
        // The state at the next checkpoint is the same: the ball is back at
        // its start, the key no longer acts. The life goes where the
        // recording has no checkpoint.
        {"the wait and the key swapped", joinLines(swapped), 4,
         "verify: game.sim:5: lives went from 5 to 4 at tick 13 of 480, with no checkpoint after it\n"},
        {"the checkpoint after the life deleted",
         without(recording, [&](const std::string& l) { return l == lines[8]; }), 4,
         "verify: game.sim:8: lives went from 5 to 4, with no checkpoint after it\n"},
        {"every checkpoint deleted",
         without(recording, [](const std::string& l) { return l.starts_with("# checkpoint"); }), 4,
         "verify: game.sim has no checkpoint\n"},
        {"an empty file", "", 4, "verify: game.sim has no checkpoint\n"},
        {"only comments", "# recorded by rollumo 1.0.0\n\n# checkpointless\n", 4,
         "verify: game.sim has no checkpoint\n"},
        {"a line after the end", recording + "print lives\n", 2,
         "rollumo-sim: -:" + std::to_string(lines.size() + 1) + ": the program has ended\n"},
        {"every line after the end", recording + "click frmstart.cmdplay\n\n# a note\nbogus line\n", 2,
         "rollumo-sim: -:" + std::to_string(lines.size() + 1) + ": the program has ended\nrollumo-sim: -:" +
             std::to_string(lines.size() + 4) + ": the program has ended\n"},
        {"the state after the end is checked",
         replaced(recording, lines.back(), edited(lines.back(), "\"lives\":4", "\"lives\":3")), 4,
         "verify: game.sim:" + last + ": lives recorded 3, replayed 4\n"},
        {"comments and blank lines after the end", recording + "\n# the end\n", 0, ""},
    };
    for (const Case& c : cases) {
        const Verified v = verify(c.recording);
        EXPECT_EQ(v.err, c.err) << c.what;
        EXPECT_EQ(v.exitCode, c.exitCode) << c.what;
    }
}

TEST(Verify, OtherCommentsAndAPlainRunIgnoreCheckpoints)
{
    const std::string recording = record(kImpossibleLost);
    const std::string wrong = replaced(recording, "tick 13", "tick 12");
    // Without --verify a recording is a script like any other.
    std::ostringstream out, err;
    Simulation sim(out, err);
    std::istringstream in("# checkpoint {\"lives\":99}\n# a note\n" + wrong);
    sim.runner.runAll(in);
    EXPECT_EQ(sim.runner.exitCode(), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(verify("# a note\n# checkpointing soon\n" + recording).exitCode, 0);
}

} // namespace
} // namespace rollumo
