// The layouts as data: the play screen's drawing order, the overlap test,
// and texts that must stand exactly as written; the screens by their ids.
#include "play/playfield_layout.h"
#include "program/program.h"
#include "screens/gameover_screen.h"
#include "screens/help_screen.h"
#include "script/headless_host.h"
#include "script/simulation.h"
#include "shell/intersect_rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

namespace rollumo {
namespace {

// Copies the name of each control reference in the order given, so an index in the result is a
// place in the drawing order.
std::vector<std::string> namesIn(const std::vector<ControlRef>& refs)
{
    std::vector<std::string> names;
    names.reserve(refs.size());
    for (const ControlRef& r : refs) names.emplace_back(r.name);
    return names;
}

TEST(PlayfieldLayout, DrawingOrderHoldsEveryElementOnce)
{
    PlayfieldControls c = PlayfieldLayout::controls();
    const auto names = namesIn(PlayfieldLayout::directory(c));
    EXPECT_EQ(names.size(), kWallCount + 2 + 12 + 1);
    // A set drops duplicates, so equal sizes mean that no name occurs twice. With the exact count
    // above and the search for each wall below, no wall can be missing or stand in for another.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (std::size_t i = 0; i < kWallCount; ++i)
        EXPECT_NE(std::find(names.begin(), names.end(), "wall(" + std::to_string(i) + ")"), names.end()) << i;
}

TEST(PlayfieldLayout, BallPassesOverBothLevelsButUnderWallTenTheFrameAndTheBalls)
{
    PlayfieldControls c = PlayfieldLayout::controls();
    const auto names = namesIn(PlayfieldLayout::directory(c));
    // Gives a name's index in the drawing order. A lower index is drawn earlier and so lies
    // underneath. A name not found gives names.size(), past every real index.
    const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    for (const char* below : {"wall(0)", "wall(43)", "wall(46)", "wall(47)", "lbllevel3", "lbllevel2"})
        EXPECT_LT(at(below), at("shpball")) << below;
    for (const char* above : {"wall(10)", "shpteleport", "wall(48)", "wall(54)"})
        EXPECT_GT(at(above), at("shpball")) << above;
    EXPECT_GT(at("lbllevel2"), at("wall(32)")); // the sign lies on its exit
    EXPECT_GT(at("lbllevel3"), at("wall(46)"));
}

TEST(PlayfieldLayout, HiddenAndShownAtLoadMakeUpLevelOne)
{
    const PlayfieldControls& c = PlayfieldLayout::controls();
    for (std::size_t i = 0; i < kWallCount; ++i) {
        // Walls 0 to 28 and wall 32, the exit under the level 2 sign, are visible at load. Walls
        // 29 to 31 and those from 33 on must start hidden, or parts of another level would show in
        // level 1.
        const bool levelOne = i <= 28 || i == 32;
        EXPECT_EQ(c.wall[i].Visible, levelOne) << i;
    }
    EXPECT_FALSE(c.shpteleport.Visible);
    EXPECT_FALSE(c.lbllevel3.Visible);
    EXPECT_EQ(c.gametimer.Interval, 1);
    EXPECT_TRUE(c.gametimer.Enabled);
}

TEST(IntersectRect, SharedEdgesCornersAndEmptyRectanglesDoNotTouch)
{
    // The fields run left, top, right, bottom. Touching needs a real overlap: a ball whose right
    // edge is 1680 only meets the wall's left edge at 1680, while 1681 reaches one unit into it.
    // The two empty balls lie within the wall's span, so only their lack of width keeps them from
    // touching.
    const Rect32 wall{1680, 2040, 2295, 5775};
    // A case and the edge it tests, a line each.
    // clang-format off
    const struct { Rect32 ball; bool touches; } cases[] = {
        {{1185, 3000, 1680, 3495}, false},   // right edge on the wall's left edge
        {{1186, 3000, 1681, 3495}, true},
        {{2295, 3000, 2790, 3495}, false},   // left edge on the wall's right edge
        {{1800, 1545, 2295, 2040}, false},   // bottom edge on the wall's top edge
        {{2295, 5775, 2790, 6270}, false},   // corner to corner
        {{2294, 5774, 2789, 6269}, true},
        {{1800, 3000, 1800, 3495}, false},   // empty: no width
        {{1800, 3000, 1700, 3495}, false},   // empty: right before left
        {{1700, 3000, 1800, 3100}, true},    // wholly inside
        {{0, 0, 20000, 20000}, true},        // wholly around
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(IntersectRect(c.ball, wall), c.touches) << c.ball.left << ',' << c.ball.top;
        // The overlap must not depend on which rectangle comes first, so each case is also tried
        // the other way round.
        EXPECT_EQ(IntersectRect(wall, c.ball), c.touches) << "swapped";
    }
}

TEST(IntersectRect, RectanglesComeFromRoundedSingleEdges)
{
    // Each edge is computed in single precision and then rounded, halves going to the even
    // neighbour. The left edge 1185.5 becomes 1186, and the right edge 1185.5 + 495 = 1680.5
    // becomes 1680. Adding the width to the rounded left edge would give 1681 and shift contacts
    // by one.
    const Rect32 r = contactRect(Geometry{1185.5f, 2.5f, 495, 0.5f});
    EXPECT_EQ(r.left, 1186);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 1680);
    EXPECT_EQ(r.bottom, 3);
    // A left edge of 2.2e9 is above 2147483647, so it has no 32-bit value and must throw instead
    // of wrapping.
    EXPECT_THROW(contactRect(Geometry{2.2e9f, 0, 1, 1}), FatalError);
}

TEST(HelpScreen, TextsStandExactlyAsWritten)
{
    const HelpControls& c = HelpLayout::controls();
    // The lengths catch a lost or added character, including the blank at the end of Label1 and
    // the double space within Label4, which are easily trimmed by an editor.
    EXPECT_EQ(c.Label1.Caption.size(), 155u);
    EXPECT_EQ(c.Label1.Caption.back(), ' ');
    EXPECT_EQ(c.Label4.Caption.size(), 170u);
    EXPECT_NE(c.Label4.Caption.find("gone.  Enjoy!!"), std::string::npos);
    EXPECT_EQ(c.Label5.Caption, "Programmed By: Quenndal");
}

TEST(GameOverScreen, RankTextsByScoreAndLevel)
{
    // Scores between the listed steps, such as 11 and 25, get an empty rank. The level matters at
    // 80, where level 2 has a text of its own and levels 1 and 0 share another. The score -32768
    // is the lowest a 16-bit value can hold.
    const struct {
        i16 score, level;
        const char* rank;
    } cases[] = {
        {-32768, 1, "Squintlow"},
        {0, 2, "Squintlow"},
        {10, 1, "Squintlow"},
        {11, 1, ""},
        {20, 2, "How many Fingers do you have ?"},
        {30, 1, "You Suck"},
        {40, 1, "Chedder Nuke"},
        {50, 1, "Getting better"},
        {60, 1, "You Showed Heart"},
        {70, 1, "Good Job"},
        {80, 2, "At Least You Made It To Level 2"},
        {80, 1, "Unlucky"},
        {80, 0, "Unlucky"},
        {90, 1, "Unreal"},
        {90, 2, "Unreal"},
        {100, 2, ""},
        {25, 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rankText(c.score, c.level), c.rank) << c.score << '/' << c.level;
    const GameOverControls& g = GameOverLayout::controls();
    EXPECT_EQ(g.lblwinner.Caption, "Winner ");
    // The layout starts with the winner label hidden and the timer off, so a lost game shows
    // neither unless code turns them on.
    EXPECT_FALSE(g.lblwinner.Visible);
    EXPECT_FALSE(g.Timer1.Enabled);
    EXPECT_EQ(g.lblgameover.font.size, 8.25f);
}

TEST(Program, EachScreenHoldsThePlaceOfItsId)
{
    // The lifecycle and the Qt host keep one place per screen, by id.
    std::ostringstream out;
    // The host is declared before the program that uses it, so it is destroyed after it.
    HeadlessHost host(out);
    Program program(host);
    const auto screens = program.screens();
    for (std::size_t i = 0; i < kScreenCount; ++i) {
        const auto id = static_cast<ScreenId>(i);
        // This has to stop the test on null, because the next lines go through the pointer.
        ASSERT_NE(screens[i], nullptr) << i;
        EXPECT_EQ(screens[i]->id(), id) << i;
        EXPECT_EQ(&program.screen(id), screens[i]) << i;
    }
}

TEST(Program, BackToStartLeavesEveryScreenForAFreshStartScreen)
{
    // Help beside a game, Medium chosen before Play!: afterwards only the
    // start screen is loaded, with nothing chosen, and a new game starts.
    std::ostringstream out, err;
    Simulation sim(out, err);
    // Play! unloads the start screen but leaves help open, so the game and help are both loaded
    // when backToStart is called.
    std::istringstream in("click frmstart.opt(1)\nclick frmstart.cmdhelp\nclick frmstart.cmdplay\ntick 5\n");
    sim.runner.runAll(in);
    Program& p = sim.program;
    ASSERT_TRUE(p.frmgame.loaded() && p.frmhelp.loaded() && !p.frmstart.loaded());
    EXPECT_EQ(p.backToStart(), Delivery::Handled);
    // Checks both directions at once: the start screen must be loaded and each other screen must
    // not.
    for (Screen* s : p.screens()) EXPECT_EQ(s->loaded(), s == &p.frmstart) << s->name();
    EXPECT_TRUE(p.frmstart.shown());
    for (const OptionButton& o : p.frmstart.c().opt) EXPECT_FALSE(o.Value);
    // The second script runs in the same simulation, so anything left over from the first game
    // would show here. The single life checked below comes from choosing opt(3).
    std::istringstream again("click frmstart.opt(3)\nclick frmstart.cmdplay\n");
    sim.runner.runAll(again);
    EXPECT_TRUE(p.frmgame.loaded());
    EXPECT_EQ(p.state.lives, 1);
    // Both scripts write to the same error stream, so this covers the first run as well as the
    // second.
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace rollumo
