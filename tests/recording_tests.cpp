// Recording a session as a script and verifying it: what the lifecycle
// handled is written, in its order, with runs of ticks merged and
// checkpoints where a game ends and before the program ends; a recording
// replays to the same checkpoints, and a changed one fails at the first
// checkpoint it no longer reaches.
#include "script/checkpoint.h"
#include "script/recorder.h"
#include "script/simulation.h"

#include <gtest/gtest.h>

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

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + '\n';
    return out;
}

class TempFile {
public:
    TempFile() : path_(fs::temp_directory_path() / ("rollumo_recording_" + std::to_string(::getpid()) + "_" +
                                                     std::to_string(counter_++) + ".sim"))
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
        std::string why;
        auto f = RecordingFile::create(file.path().string(), why);
        EXPECT_TRUE(f) << why;
        recorder = std::make_unique<Recorder>(sim.program, std::move(f), recorderErr);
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
    sim.runner.verifyCheckpoints();
    std::istringstream in(recording);
    sim.runner.runAll(in);
    return {sim.runner.exitCode(), out.str(), err.str()};
}

// Lines that are not checkpoints; checkpoints as "# checkpoint".
std::vector<std::string> shape(const std::string& recording)
{
    std::vector<std::string> out;
    for (std::string& line : linesOf(recording))
        out.push_back(checkpointJson(line) ? "# checkpoint" : line);
    return out;
}

const std::string kImpossibleLost = "click frmstart.opt(3)\n"
                                    "click frmstart.cmdplay\n"
                                    "tick 4\n"
                                    "keydown 38\n"
                                    "tick 40\n";   // up into the top wall: the only life goes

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
         {"click frmstart.opt(0)", "click frmstart.cmdplay", "tick 5", "keydown 40 shift alt", "tick 1",
          "keyup 37 ctrl"}},
        {"turned-away events are not written",
         "set frmstart.cmdplay.Enabled false\nclick frmstart.cmdplay\nclick frmgame.wall(3)\ntick\n"
         "keydown 40\nclose frmhelp\nclick frmstart.Label1\n",
         {}},
        {"a game ends: ticks up to its last, then the state; the next timer on its own line",
         kImpossibleLost + "tick frmgameover.Timer1 3\nclick frmgameover.cmdmain\n",
         {"click frmstart.opt(3)", "click frmstart.cmdplay", "tick 4", "keydown 38", "tick 13", "# checkpoint",
          "tick frmgameover.Timer1 3", "click frmgameover.cmdmain"}},
        {"the end of the program: the state before its last event",
         kImpossibleLost + "click frmgameover.cmdquit\n",
         {"click frmstart.opt(3)", "click frmstart.cmdplay", "tick 4", "keydown 38", "tick 13", "# checkpoint",
          "# checkpoint", "click frmgameover.cmdquit"}},
        {"closing the play window ends the game and then the program",
         "click frmstart.cmdhelp\nclick frmstart.opt(1)\nclick frmstart.cmdplay\ntick 2\nclose frmgame\n"
         "close frmhelp\n",
         {"click frmstart.cmdhelp", "click frmstart.opt(1)", "click frmstart.cmdplay", "tick 2", "close frmgame",
          "# checkpoint", "# checkpoint", "close frmhelp"}},
    };
    for (const Case& c : cases) EXPECT_EQ(shape(record(c.script)), c.recorded) << c.what;
}

TEST(Recording, ACheckpointHoldsTheStateDumpShows)
{
    const auto lines = linesOf(record(kImpossibleLost + "click frmgameover.cmdquit\n"));
    ASSERT_EQ(lines.size(), 8u);
    // After the game: the game-over screen shows the rank of no score.
    EXPECT_NE(lines[5].find("\"frmgame.state\":\"unloaded\",\"frmgameover.state\":\"shown\""), std::string::npos);
    EXPECT_NE(lines[5].find("\"lives\":0"), std::string::npos);
    // Before the quit, which takes every screen away, the same screens show.
    EXPECT_EQ(lines[6], lines[5]);

    std::ostringstream out, err;
    Simulation sim(out, err);
    std::istringstream in(kImpossibleLost);
    sim.runner.runAll(in);
    EXPECT_EQ(lines[5], checkpointLine(sim.program));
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
    std::string why;
    std::ostringstream err;
    auto recorder = std::make_unique<Recorder>(program, RecordingFile::create(file.path().string(), why), err);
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
    game.run("click frmstart.opt(0)\n");
    const auto lines = linesOf(game.finish());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "# recorded by rollumo 9.8.7");
    EXPECT_TRUE(lines[1].starts_with("# date: 20")) << lines[1];
    EXPECT_EQ(lines[1].size(), std::string("# date: 2025-01-31T23:59:59+0100").size()) << lines[1];
    EXPECT_EQ(lines[2], "# options: --record 'my game.sim' --scale 2");
    EXPECT_EQ(lines[3], "click frmstart.opt(0)");
    EXPECT_EQ(verify(joinLines(lines)).exitCode, 0);
}

TEST(Recording, AFailedWriteStopsTheRecordingWithOneLineAndTheGameGoesOn)
{
    std::string why;
    auto file = RecordingFile::create("/dev/full", why);
    ASSERT_TRUE(file) << why;
    std::ostringstream out, err, recorderErr;
    Simulation sim(out, err);
    Recorder recorder(sim.program, std::move(file), recorderErr);
    std::istringstream in("click frmstart.opt(0)\nclick frmstart.cmdplay\ntick 30\nkeydown 40\ntick 10\n");
    sim.runner.runAll(in);
    EXPECT_TRUE(recorder.stopped());
    EXPECT_EQ(recorderErr.str(), "rollumo: recording to /dev/full stopped: No space left on device\n");
    EXPECT_EQ(sim.program.frmgame.ticks, 40);
    EXPECT_EQ(sim.runner.exitCode(), 0);
}

TEST(Recording, CannotCreateAFileInAMissingFolder)
{
    std::string why;
    EXPECT_FALSE(RecordingFile::create("/nonexistent-folder/game.sim", why));
    EXPECT_EQ(why, "No such file or directory");
}

// A whole won game, recorded and verified.
std::string wholeEasyGame()
{
    std::ifstream in(std::string(ROLLUMO_SOURCE_DIR) + "/tests/scripts/full_game_easy.sim");
    EXPECT_TRUE(in.is_open());
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Verify, ARecordingReplaysToEveryCheckpoint)
{
    const std::string recording = record(wholeEasyGame());
    const auto s = shape(recording);
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(std::count(s.begin(), s.end(), "# checkpoint"), 2);
    EXPECT_EQ(s.back(), "click frmgameover.cmdquit");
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
    const std::string first = lineNumberOf(recording, 0);
    const std::string second = lineNumberOf(recording, 1);
    const auto checkpoint = linesOf(recording)[std::stoul(first) - 1];
    struct Case {
        const char* what;
        std::string recording;
        std::string err;
    };
    const std::vector<Case> cases{
        {"the key a tick later: the game is not over yet",
         replaced(replaced(recording, "tick 4", "tick 5"), "tick 13", "tick 12"),
         "verify: line " + first + ": frmgame.state recorded \"unloaded\", replayed \"shown\"\n"},
        {"a value that differs", replaced(recording, checkpoint, edited(checkpoint, "\"score\":0", "\"score\":10")),
         "verify: line " + first + ": score recorded 10, replayed 0\n"},
        {"a name the replay has and the recording lacks",
         replaced(recording, checkpoint, edited(checkpoint, ",\"lives\":0", "")),
         "verify: line " + first + ": lives recorded absent, replayed 0\n"},
        {"a name the recording has and the replay lacks",
         replaced(recording, checkpoint, edited(checkpoint, "}", ",\"frmgame.speed\":3}")),
         "verify: line " + first + ": frmgame.speed recorded 3, replayed absent\n"},
        {"a checkpoint that is not a state", replaced(recording, checkpoint, "# checkpoint {\"lives\":"),
         "error: line " + first + ": the checkpoint cannot be read\n"},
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
