// The game-over screen after a win and after a loss: its texts as drawn,
// the growing title held to its label, and its two buttons.
#include "game_fixture.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace rollumo::test {
namespace {

class GameOverWindow : public GameFixture {
protected:
    GameOverWindow() { playEasy(); }

    void ballOnto(std::size_t wall)
    {
        ballInto(program.frmgame.c(), wall);
        ASSERT_EQ(tick(program.frmgame, "gametimer"), Delivery::Handled);
    }

    void win()
    {
        ballOnto(32); // the exit: level 2
        ASSERT_EQ(program.state.level, 2);
        ballOnto(46); // the goal
        settle();
        ASSERT_FALSE(program.frmgame.loaded());
        ASSERT_TRUE(program.frmgameover.loaded());
    }
};

TEST_F(GameOverWindow, AWinShowsWinnerAndDelicious)
{
    win();
    ScreenWindow* w = windowOf(program.frmgameover);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Game Over");
    EXPECT_EQ(w->size(), QSize(553, 360));
    EXPECT_EQ(windowOf(program.frmgame), nullptr);

    GameOverControls& k = program.frmgameover.c();
    QImage shot = grab(program.frmgameover);
    EXPECT_TRUE(showsLabel(shot, k.lblwinner, "Winner "));
    EXPECT_FALSE(showsLabel(shot, k.lblwinner, "Game Over"));
    EXPECT_TRUE(showsLabel(shot, k.lblrank, "Delicious"));
    EXPECT_TRUE(showsLabel(shot, k.Label1, "Your Rank:"));

    // The first half-second tick turns the winner bright green; the red
    // "Game Over" beneath it stays hidden.
    ASSERT_EQ(tick(program.frmgameover, "Timer1"), Delivery::Handled);
    shot = grab(program.frmgameover);
    const QRect title = pixelRect(k.lblwinner);
    EXPECT_GT(countColor(shot, title, rgbOf(colors::brightGreen)), 50);
    EXPECT_EQ(countColor(shot, title, rgbOf(colors::red)), 0);
}

TEST_F(GameOverWindow, TheTitleGrowsToTheCapClippedToItsLabelAndTheButtonsStillWork)
{
    program.state.lives = 1;
    ballOnto(0); // the top bar costs the last life
    settle();
    ASSERT_TRUE(program.frmgameover.loaded());
    GameOverControls& k = program.frmgameover.c();
    EXPECT_TRUE(showsLabel(grab(program.frmgameover), k.lblgameover, "Game Over"));
    EXPECT_TRUE(showsLabel(grab(program.frmgameover), k.lblrank, "Squintlow"));

    ScreenWindow* w = windowOf(program.frmgameover);
    const QRect title = pixelRect(k.lblgameover);
    const auto redOutsideTitle = [&](const QImage& shot) {
        return countColor(shot, QRect(0, 0, shot.width(), title.top()), rgbOf(colors::red)) +
               countColor(shot, QRect(0, title.bottom() + 1, shot.width(), 184 - title.bottom() - 1),
                          rgbOf(colors::red));
    };
    // Five ticks: 58.25 pt, two lines that no longer fit the label.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(tick(program.frmgameover, "Timer1"), Delivery::Handled);
    QImage shot = grab(program.frmgameover);
    EXPECT_GT(countColor(shot, title, rgbOf(colors::red)), 500);
    EXPECT_EQ(redOutsideTitle(shot), 0);

    for (int i = 0; i < 120; ++i) ASSERT_EQ(tick(program.frmgameover, "Timer1"), Delivery::Handled);
    ASSERT_EQ(k.lblgameover.font.size, kMaxFontSize);
    EXPECT_EQ(w->size(), QSize(553, 360));
    shot = grab(program.frmgameover);
    EXPECT_EQ(redOutsideTitle(shot), 0);

    QPointer<ScreenWindow> gameOver = w;
    QTest::mouseClick(child<QPushButton>(program.frmgameover, "cmdmain"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(gameOver.isNull());
    ASSERT_TRUE(windowOf(program.frmstart));
    EXPECT_TRUE(windowOf(program.frmstart)->isVisible());
    EXPECT_FALSE(child<QRadioButton>(program.frmstart, "opt(0)")->isChecked());
}

TEST_F(GameOverWindow, QuitGameEndsTheProgram)
{
    win();
    QTest::mouseClick(child<QPushButton>(program.frmgameover, "cmdquit"), Qt::LeftButton);
    settle();
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(windowOf(program.frmgameover), nullptr);
}

// An arrow held as the game ends repeats into the game-over screen; its
// repeats leave the first focus, Quit Game (first in tab order), alone.
// Let go and pressed again, the key works as on any screen.
TEST_F(GameOverWindow, AnArrowHeldFromThePlayScreenLeavesTheFirstFocus)
{
    ScreenWindow* play = windowOf(program.frmgame);
    ASSERT_TRUE(play);
    QTest::keyPress(play, Qt::Key_Left);
    program.state.lives = 0;
    tick(program.frmgame, "gametimer");
    settle();
    ScreenWindow* over = windowOf(program.frmgameover);
    ASSERT_TRUE(over);
    ASSERT_TRUE(QTest::qWaitForWindowActive(over));
    ASSERT_TRUE(over->focusWidget());
    EXPECT_EQ(over->focusWidget()->objectName().toStdString(), "cmdquit");
    for (int i = 0; i < 3; ++i) QTest::keyPress(over->focusWidget(), Qt::Key_Left); // the repeats
    EXPECT_EQ(over->focusWidget()->objectName().toStdString(), "cmdquit");
    QTest::keyRelease(over->focusWidget(), Qt::Key_Left);
    QTest::keyPress(over->focusWidget(), Qt::Key_Left);
    EXPECT_EQ(over->focusWidget()->objectName().toStdString(), "cmdmain");
}

} // namespace
} // namespace rollumo::test
