// The demo: the routes the game carries are the solver's, byte for byte;
// --demo's forms on the command line; the line for a difficulty without a
// route.
#include "qt/launch/command_line.h"
#include "qt/replay/demo_routes.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace rollumo::test {
namespace {

class EmbeddedRoute : public ::testing::TestWithParam<const char*> {};

// The solver as built beside the game, run now: what the build kept must
// be what it prints.
TEST_P(EmbeddedRoute, IsWhatTheSolverPrints)
{
    const std::string word = GetParam();
    QProcess sim;
    sim.start(ROLLUMO_SIM, {"--solve", QString::fromStdString(word), "--no-timing"});
    ASSERT_TRUE(sim.waitForFinished(300000));
    ASSERT_EQ(sim.exitStatus(), QProcess::NormalExit);
    const QByteArray printed = sim.readAllStandardOutput();
    const std::optional<std::string> kept = demoRoute(word);
    if (sim.exitCode() == 1) {
        EXPECT_FALSE(kept) << "the solver finds no route at " << word << ", the game has one";
        return;
    }
    ASSERT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
    ASSERT_TRUE(kept) << "no route kept at " << word;
    EXPECT_EQ(printed.size(), static_cast<qsizetype>(kept->size()));
    EXPECT_TRUE(printed.toStdString() == *kept) << "the route kept at " << word << " is not the solver's";
}

INSTANTIATE_TEST_SUITE_P(Demo, EmbeddedRoute, ::testing::Values("easy", "medium", "hard", "impossible"));

TEST(DemoRoutes, AreKeptForEveryDifficultyAndNoOtherWord)
{
    EXPECT_EQ(demoDifficulties(), (std::vector<std::string>{"easy", "medium", "hard", "impossible"}));
    for (const std::string& word : demoDifficulties()) {
        const std::optional<std::string> route = demoRoute(word);
        ASSERT_TRUE(route) << word;
        EXPECT_NE(route->find("\n# difficulty: " + word + "\n"), std::string::npos) << word;
        // Made without the search's time, so that two builds keep the same bytes.
        EXPECT_NE(route->find("\n# search: "), std::string::npos);
        EXPECT_EQ(route->find(" s, "), std::string::npos) << word << ": the time of the search is kept";
    }
    for (const char* word : {"", "Easy", "fast", "../easy", "easy.sim"}) EXPECT_FALSE(demoRoute(word)) << word;
}

TEST(DemoRoutes, TheLineForNoRouteNamesThoseThatHaveOne)
{
    const struct {
        std::vector<std::string> withRoute;
        const char* line;
    } cases[] = {
        {{"easy", "medium", "hard"},
         "rollumo: --demo impossible: the game has no winning route at impossible (it has one at easy, medium or "
         "hard)"},
        {{"easy"}, "rollumo: --demo impossible: the game has no winning route at impossible (it has one at easy)"},
        {{"easy", "hard"},
         "rollumo: --demo impossible: the game has no winning route at impossible (it has one at easy or hard)"},
        {{}, "rollumo: --demo impossible: the game has no winning route at impossible, nor at any other difficulty"},
    };
    for (const auto& c : cases) EXPECT_EQ(noDemoRouteLine("impossible", c.withRoute), c.line);
}

// Each form of --demo and what the command line makes of it: the
// difficulty, or the one line of a usage error.
TEST(DemoCommandLine, FormsAndMistakes)
{
    const struct {
        QStringList arguments;
        const char* demo; // the difficulty, or nullptr for none
        const char* error;
    } cases[] = {
        {{"--demo"}, "easy", ""},
        {{"-demo"}, "easy", ""},
        {{"--demo", "hard"}, "hard", ""},
        {{"--demo=impossible"}, "impossible", ""},
        {{"-demo=medium"}, "medium", ""},
        {{"--demo", "--speed", "2"}, "easy", ""},
        {{"--speed", "0", "--demo", "medium", "--screenshot", "shot"}, "medium", ""},
        {{"-platform", "offscreen", "--demo"}, "easy", ""},
        // A value that reads like the option is the other option's value.
        {{"--record", "--demo"}, nullptr, ""},
        {{"--record", "--demo", "--demo", "hard"}, "hard", ""},
        {{"--record=x.sim", "--demo", "hard"}, "hard", ""},
        {{"--demo", "fast"}, nullptr, "rollumo: --demo: unknown difficulty 'fast' (easy, medium, hard or impossible)"},
        {{"--demo=Easy"}, nullptr, "rollumo: --demo: unknown difficulty 'Easy' (easy, medium, hard or impossible)"},
        {{"--demo="}, nullptr, "rollumo: --demo: unknown difficulty '' (easy, medium, hard or impossible)"},
        {{"--demo", "hard", "easy"}, nullptr, "rollumo: unexpected argument 'easy' (try 'rollumo --help')"},
        {{"--demo", "--replay", "x.sim"},
         nullptr,
         "rollumo: --demo and --replay cannot go together (try 'rollumo --help')"},
        {{"--replay=x.sim", "--demo=hard"},
         nullptr,
         "rollumo: --demo and --replay cannot go together (try 'rollumo --help')"},
        {{"--speed", "2"}, nullptr, "rollumo: --speed needs --replay or --demo (try 'rollumo --help')"},
        {{"--", "--demo"}, nullptr, "rollumo: unexpected argument '--demo' (try 'rollumo --help')"},
    };
    for (const auto& c : cases) {
        const GameCommandLine line = parseGameCommandLine(QStringList{"rollumo"} + c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.message, c.error) << shown;
        EXPECT_EQ(line.action, *c.error ? GameCommandLine::Action::Bad : GameCommandLine::Action::Run) << shown;
        if (!*c.error) {
            EXPECT_EQ(line.options.demo, c.demo ? std::optional<std::string>(c.demo) : std::nullopt) << shown;
        }
    }
}

} // namespace
} // namespace rollumo::test
