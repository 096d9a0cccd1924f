// The ghost: a script played beside the live game, tick for tick from each
// game's own Play!. Its ball must be where a plain run of the script has
// it at that tick, shown only while both games are on and on one level;
// the live game must run as it would alone.
#include "endless_line.h"
#include "script/ghost.h"
#include "script/line_sink.h"
#include "script/recorder.h"
#include "script/simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rollumo {
namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The whole Easy game, won, up to its game-over screen (without its Quit).
std::string easyGame()
{
    std::string text = fileText(ROLLUMO_SOURCE_DIR "/tests/scripts/full_game_easy.sim");
    const std::string quit = "click frmgameover.cmdquit\n";
    EXPECT_TRUE(text.ends_with(quit));
    text.resize(text.size() - quit.size());
    return text;
}

const std::string kPlay = "click frmstart.opt(0)\nclick frmstart.cmdplay\n";
const std::string kAgain = "click frmgameover.cmdmain\n";
// A game lost at its 13th tick: one life, the ball right into wall 1.
const std::string kShortGame = kPlay + "set lives 1\nkeydown 39\ntick 40\n";
// A game that stays in level 1, losing lives on the walls now and then.
const std::string kWander = kPlay +
                            "keydown 40\ntick 70\nkeydown 39\ntick 90\nkeyup 40\ntick 200\nkeydown 38\ntick 150\n";

struct Ball {
    Shape shape;
    i16 level;
};

// A program's play as ticks since each Play!: (game, tick) from 1 and 0.
class TickCount {
public:
    explicit TickCount(Program& p) : p_(p) {}
    // After an event: whether a game is on; `moved`, whether the event
    // began it or was one of its ticks.
    bool after(const LifecycleEvent& e)
    {
        const bool on = p_.frmgame.loaded() && !p_.lifecycle.ended();
        moved = on;
        if (on && !on_) {
            ++game;
            tick = 0;
        } else if (on && e.kind == LifecycleEvent::Kind::Tick && &e.screen == &p_.frmgame) {
            ++tick;
        } else {
            moved = false;
        }
        on_ = on;
        return on;
    }
    bool moved = false;
    int game = 0;
    long long tick = 0;

private:
    Program& p_;
    bool on_ = false;
};

using Balls = std::map<std::pair<int, long long>, Ball>;

// Every ball of a script's games as a plain run of it has them, the last
// state at each tick.
Balls ballsOf(const std::string& script)
{
    struct Log final : EventObserver {
        explicit Log(Program& p) : p(p), count(p) {}
        void delivering(const LifecycleEvent&) override {}
        void handled(const LifecycleEvent& e) override
        {
            if (count.after(e)) balls[{count.game, count.tick}] = {p.frmgame.c().shpball, p.state.level};
        }
        Program& p;
        TickCount count;
        Balls balls;
    };
    std::ostringstream out, err;
    Simulation sim(out, err);
    Log log(sim.program);
    sim.program.lifecycle.observe(log);
    std::istringstream in(script);
    sim.runner.runAll(in);
    sim.program.lifecycle.stopObserving(log);
    return std::move(log.balls);
}

bool sameBall(const Shape& a, const Shape& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height &&
           a.BackColor == b.BackColor && a.Visible == b.Visible;
}

// A stream that cannot go back to its top, as a pipe.
class OneWay final : public std::stringbuf {
public:
    using std::stringbuf::stringbuf;

protected:
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return {off_type(-1)}; }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return {off_type(-1)}; }
};

class OneWayStream final : public std::istream {
public:
    explicit OneWayStream(const std::string& text) : std::istream(nullptr), buf_(text) { rdbuf(&buf_); }

private:
    OneWay buf_;
};

// A live game played by `liveScript` with a ghost of `ghostScript`; after
// each live tick, the ghost's ball is held against the ball the ghost's
// script has at that tick of the game `pairs` names for the live game
// (0: none).
struct Race {
    std::string liveScript;
    std::string ghostScript;
    std::function<int(int liveGame)> pairs = [](int game) { return game; };
    bool oneWay = false;
    // For its first ticks a live game may find the ghost still on its way.
    long long late = 0;

    struct Outcome {
        long long ticks = 0, shown = 0, hidden = 0;
        std::string err;
        bool ghostErrors = false;
    };

    Outcome run() const
    {
        const Balls reference = ballsOf(ghostScript);
        std::ostringstream out, err, ghostErr;
        Simulation live(out, err);
        std::unique_ptr<std::istream> input;
        if (oneWay) input = std::make_unique<OneWayStream>(ghostScript);
        else input = std::make_unique<std::istringstream>(ghostScript);
        Ghost ghost(live.program, std::move(input), ghostErr);

        struct Check final : EventObserver {
            Check(Program& p, const Ghost& g, const Balls& r, const Race& race) : p(p), g(g), r(r), race(race), count(p)
            {
            }
            void delivering(const LifecycleEvent&) override {}
            void handled(const LifecycleEvent& e) override
            {
                count.after(e);
                if (!count.moved) return;
                ++o.ticks;
                const auto expected = r.find({race.pairs(count.game), count.tick});
                const bool show = expected != r.end() && expected->second.level == p.state.level;
                const auto seen = g.ball();
                if (!seen && count.tick < race.late) {
                    ++o.hidden;
                    return;
                }
                ASSERT_EQ(seen.has_value(), show) << "live game " << count.game << " tick " << count.tick;
                if (!show) {
                    ++o.hidden;
                    return;
                }
                ++o.shown;
                EXPECT_TRUE(sameBall(*seen, expected->second.shape))
                    << "live game " << count.game << " tick " << count.tick << ": ghost at " << seen->Left << ","
                    << seen->Top << ", the script's ball at " << expected->second.shape.Left << ","
                    << expected->second.shape.Top;
            }
            Program& p;
            const Ghost& g;
            const Balls& r;
            const Race& race;
            TickCount count;
            Outcome o;
        } check(live.program, ghost, reference, *this);
        live.program.lifecycle.observe(check);
        std::istringstream in(liveScript);
        live.runner.runAll(in);
        live.program.lifecycle.stopObserving(check);
        check.o.err = ghostErr.str();
        check.o.ghostErrors = ghost.anyError();
        return check.o;
    }
};

TEST(Ghost, ASlowerPlayerFindsTheGhostWaitingAtPlay)
{
    // The same game, its Play! pressed after a visit to the help screen:
    // tick for tick the ghost is the live ball itself.
    const std::string game = easyGame();
    Race race{"click frmstart.cmdhelp\nclick frmhelp.cmdokay\n" + game, game};
    const auto o = race.run();
    EXPECT_GT(o.shown, 1500);
    EXPECT_EQ(o.hidden, 0);
}

TEST(Ghost, ShownOnlyOnTheLiveGamesLevelAndUntilItsGameEnds)
{
    // The live ball wanders in level 1; the ghost's game goes on to level 2
    // and its win, and is gone from then on.
    const Balls easy = ballsOf(easyGame());
    long long level1 = 0;
    for (const auto& [at, ball] : easy)
        if (ball.level == 1) ++level1;
    std::string wander = kWander + "tick 1500\n";
    const auto o = Race{wander, easyGame()}.run();
    EXPECT_EQ(o.shown, level1);
    EXPECT_GT(o.hidden, 500);
}

TEST(Ghost, EachLiveGameTakesTheScriptsNextGame)
{
    // Two games each side: the short one beside the long one, then the
    // other way round.
    const Race race{easyGame() + kAgain + kShortGame, kShortGame + kAgain + easyGame()};
    const auto o = race.run();
    EXPECT_EQ(o.shown, 13 + 13); // ticks 0 to 12 of each short game
    EXPECT_GT(o.hidden, 1500);
}

TEST(Ghost, AScriptOfOneGameIsRacedByEveryLiveGame)
{
    const std::string live = kShortGame + kAgain + kPlay + "keydown 40\ntick 300\n";
    const auto again = Race{live, easyGame(), [](int) { return 1; }}.run();
    EXPECT_EQ(again.shown, 13 + 301);
    // What cannot be read again gives no ghost to a second game.
    const auto once = Race{live, easyGame(), [](int game) { return game == 1 ? 1 : 0; }, true}.run();
    EXPECT_EQ(once.shown, 13);
    EXPECT_EQ(once.hidden, 301);
}

TEST(Ghost, ALongWayToThePairedGameIsSpreadOverTheLiveTicks)
{
    // The live game's second Play! finds the ghost's only game a long way
    // from its end: the ghost runs on to it a share at each live tick,
    // then from the top of its script again, and soon keeps step.
    const std::string live = kShortGame + kAgain + kPlay + "tick 300\n";
    const auto o = Race{live, kPlay + "tick 100000\n", [](int) { return 1; }, false, 12}.run();
    EXPECT_GE(o.shown, 13 + 301 - 12);
    EXPECT_LE(o.hidden, 12);
    EXPECT_GT(o.hidden, 5); // not all at once
}

TEST(Ghost, TheScriptIsReadAsTheGameGoes)
{
    // A script of a million ticks, a line each: a few hundred live ticks
    // read a little of it, not the whole.
    std::string script = kPlay;
    for (int i = 0; i < 1'000'000; ++i) script += "tick\n";
    auto input = std::make_unique<std::istringstream>(script);
    std::istringstream* read = input.get();
    std::ostringstream out, err;
    Simulation live(out, err);
    Ghost ghost(live.program, std::move(input), err);
    std::istringstream in(kPlay + "tick 300\n");
    live.runner.runAll(in);
    ASSERT_TRUE(ghost.ball());
    EXPECT_EQ(ghost.ball()->Top, live.program.frmgame.c().shpball.Top);
    const std::streampos at = read->tellg(); // -1 once at its end
    EXPECT_GT(at, std::streampos(0));
    EXPECT_LT(at, std::streampos(script.size() / 10));
}

TEST(Ghost, ALineWithNoEndHoldsNoLiveEventUp)
{
    test::EndlessLine endless;
    auto input = std::make_unique<std::istream>(&endless);
    std::ostringstream out, err, ghostErr;
    Simulation live(out, err);
    Ghost ghost(live.program, std::move(input), ghostErr);
    std::istringstream in(kPlay + "tick 50\n");
    live.runner.runAll(in);
    EXPECT_EQ(ghostErr.str(), "rollumo: -:1: line too long\n");
    EXPECT_FALSE(ghost.ball());
    // The game's lines and ticks are some 55 events, each reading a few
    // MiB at most.
    EXPECT_GT(endless.served, std::uint64_t{50} << 20);
    EXPECT_LT(endless.served, std::uint64_t{360} << 20);
    EXPECT_EQ(live.program.frmgame.ticks, 50);
}

TEST(Ghost, BadLinesAreToldOnceAndTheGoodOnesMakeTheGhost)
{
    const std::string bad = "jump\n" + kPlay + "keydown forty\nkeydown 40\ntick 20\ntick frmgame.Label1 2\n" +
                            "keydown 39\ntick 100\nset lives many\ntick 100\n";
    std::ostringstream out, simErr;
    {
        Simulation sim(out, simErr);
        sim.runner.nameInput("rollumo", "-");
        std::istringstream in(bad);
        sim.runner.runAll(in);
    }
    const std::string live = kShortGame + kAgain + kPlay + "tick 300\n";
    const auto o = Race{live, bad, [](int) { return 1; }}.run();
    EXPECT_EQ(o.err, simErr.str());
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 4);
    EXPECT_TRUE(o.ghostErrors);
    EXPECT_EQ(o.shown, 13 + 221); // the second time through too
}

TEST(Ghost, AScriptWithoutAGameNeverShows)
{
    const auto o = Race{kWander, "click frmstart.cmdhelp\nclick frmhelp.cmdokay\n", [](int) { return 0; }}.run();
    EXPECT_EQ(o.shown, 0);
    EXPECT_GT(o.hidden, 500);
    EXPECT_FALSE(o.ghostErrors);
    EXPECT_EQ(o.err, "rollumo: -: no game in it, so the ghost shows nothing\n");
}

// The live game's own recording, with a ghost beside it or not.
std::vector<std::string> recordingOf(const std::string& liveScript, const std::string* ghostScript)
{
    std::vector<std::string> lines;
    std::ostringstream out, err;
    Simulation live(out, err);
    std::unique_ptr<Ghost> ghost;
    if (ghostScript)
        ghost = std::make_unique<Ghost>(live.program, std::make_unique<std::istringstream>(*ghostScript), err);
    {
        Recorder recorder(live.program, std::make_unique<MemoryLines>(lines), err);
        std::istringstream in(liveScript);
        live.runner.runAll(in);
    }
    EXPECT_EQ(err.str(), "");
    return lines;
}

TEST(Ghost, TheLiveGameRecordsAsItDoesAlone)
{
    const std::string live = kShortGame + kAgain + easyGame();
    const std::string ghost = easyGame() + kAgain + kWander;
    const auto alone = recordingOf(live, nullptr);
    EXPECT_GT(alone.size(), 100U);
    EXPECT_EQ(recordingOf(live, &ghost), alone);
}

} // namespace
} // namespace rollumo
