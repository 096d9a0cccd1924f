// Many games with random keys at every difficulty, checking what must hold
// whatever the player does; and the same script twice gives the same output.
#include "script/simulation.h"
#include "shell/difficulty.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace rollumo {
namespace {

// Plays random sessions and writes them down as a script.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : rng_(seed), sim_(out_, err_) {}

    // Each pass acts on the screen that is up: it starts a game, checks and leaves a finished one,
    // or presses a key and ticks. Only play ticks count towards the total, and as it is tested
    // between bursts, a run may go up to 29 ticks past it.
    void play(long long totalTicks)
    {
        Program& p = sim_.program;
        long long ticks = 0;
        while (ticks < totalTicks && !sim_.runner.stopped()) {
            if (p.frmstart.shown()) {
                // Kept for checkInvariants(), which uses it as an index into kDifficulties to find
                // the lives the game began with.
                difficulty_ = pick(4);
                run("click frmstart.opt(" + std::to_string(difficulty_) + ")");
                run("click frmstart.cmdplay");
                won_ = false;
                continue;
            }
            if (p.frmgameover.loaded()) {
                // This must come before the click on cmdmain, while the game-over controls and the
                // final state can still be read.
                checkGameOver();
                run("tick frmgameover.Timer1 " + std::to_string(pick(5)));
                run("click frmgameover.cmdmain");
                continue;
            }
            // With no known screen up, no tick would be counted and the loop would not end; the
            // assertion leaves play() instead.
            ASSERT_TRUE(p.frmgame.loaded());
            randomKey();
            const int n = 1 + pick(30);
            for (int i = 0; i < n && p.frmgame.loaded(); ++i) {
                // Taken before the tick, to be held against the state after it.
                const i16 lives = p.state.lives, squares = p.state.squares;
                run("tick");
                ++ticks;
                checkInvariants();
                // A game that closes with lives left was won; one that closes at zero was lost.
                // checkGameOver() relies on this, as the flag is cleared only when the next game
                // starts.
                if (!p.frmgame.loaded() && p.state.lives > 0) won_ = true;
                if (p.frmgame.loaded()) {
                    EXPECT_GE(p.state.squares, squares);
                    EXPECT_GE(p.state.lives, lives - 1) << "more than one life in one tick";
                }
            }
        }
        EXPECT_EQ(err_.str(), "");
        EXPECT_EQ(sim_.runner.exitCode(), 0);
    }

    const std::string& script() const { return script_; }
    int games() const { return games_; }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Every line goes into the script as well as to the runner, so replaying script() repeats the
    // session without the random generator.
    void run(const std::string& line)
    {
        script_ += line + '\n';
        sim_.runner.runLine(line, ++lines_);
    }

    void randomKey()
    {
        static constexpr int arrows[] = {37, 38, 39, 40};
        static constexpr const char* mods[] = {"", " shift", " ctrl alt"};
        // Rolls 0 to 7 give an arrow key and 8 or 9 a code from 65 to 90, so about four keys in
        // five can steer. One event in three is a release.
        const int roll = pick(10);
        const int code = roll < 8 ? arrows[pick(4)] : 65 + pick(26);
        run(std::string(pick(3) == 0 ? "keyup " : "keydown ") + std::to_string(code) + mods[pick(3)]);
    }

    // A failed assertion returns from this function only, and play() goes on; the test finds the
    // failure through HasFatalFailure() once the session is over.
    void checkInvariants()
    {
        const GameState& s = sim_.program.state;
        ASSERT_EQ(s.score, s.squares * 10);
        ASSERT_LE(s.lives, kDifficulties[static_cast<std::size_t>(difficulty_)].lives + 1);
        ASSERT_GE(s.lives, 0);
        ASSERT_LE(s.squares, 10);
        ASSERT_TRUE(s.level == 1 || s.level == 2);
    }

    void checkGameOver()
    {
        ++games_;
        Program& p = sim_.program;
        GameOverControls& g = p.frmgameover.c();
        if (won_) {
            EXPECT_EQ(g.lblrank.Caption, "Delicious");
            EXPECT_TRUE(g.lblwinner.Visible);
        } else {
            EXPECT_EQ(p.state.lives, 0);
            EXPECT_EQ(g.lblrank.Caption, rankText(p.state.score, p.state.level));
            EXPECT_TRUE(g.lblgameover.Visible);
        }
    }

    std::mt19937 rng_;
    // The streams must stay declared before sim_, which is constructed with them: members are made
    // in declaration order and destroyed in reverse.
    std::ostringstream out_, err_;
    Simulation sim_;
    std::string script_;
    long long lines_ = 0;
    int difficulty_ = 0;
    bool won_ = false;
    int games_ = 0;
};

// Runs the script in a fresh simulation and joins output, exit code and errors into one text, so
// that a difference in any of them shows in one comparison.
std::string runScript(const std::string& script)
{
    std::istringstream in(script);
    std::ostringstream out, err;
    Simulation sim(out, err);
    sim.runner.runAll(in);
    return out.str() + "--- exit " + std::to_string(sim.runner.exitCode()) + '\n' + err.str();
}

TEST(LongRun, RandomGamesKeepTheirInvariants)
{
    int games = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        RandomPlayer player(seed);
        player.play(20000);
        games += player.games();
        if (HasFatalFailure()) return;
    }
    // Guards against sessions that seldom reach a game's end, which would leave checkGameOver()
    // almost unused.
    EXPECT_GT(games, 20);
}

TEST(LongRun, TheSameScriptGivesTheSameOutput)
{
    RandomPlayer player(99);
    player.play(5000);
    const std::string script = player.script() + "dump\n";
    const std::string once = runScript(script);
    EXPECT_EQ(once, runScript(script));
    // Shows that the final dump was really printed; two equally empty outputs would also compare
    // equal.
    EXPECT_NE(once.find("\"frmgame.state\""), std::string::npos);
}

} // namespace
} // namespace rollumo
