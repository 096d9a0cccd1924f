// The start screen as real widgets: the difficulty group, Play! with and
// without a choice, the keyboard, and closing windows.
#include "game_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace rollumo::test {
namespace {

using StartWindow = GameFixture;

struct SeenBox {
    bool shown = false;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool okOnly = false;
};

// Arms a zero-delay single shot that finds the modal box the next click
// opens, notes what it shows and presses its OK.
void answerNextBox(SeenBox& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.shown = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        seen.buttonCount = int(box->buttons().size());
        seen.okOnly = box->standardButtons() == QMessageBox::Ok;
        box->button(QMessageBox::Ok)->click();
    });
}

void clickOption(QRadioButton* option)
{
    // On the indicator: the middle of a wide option may be past its text.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

TEST_F(StartWindow, OpensWithItsCaptionAndSizeAndNoDifficultyChosen)
{
    ScreenWindow* w = windowOf(program.frmstart);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Main Screen");
    EXPECT_EQ(w->size(), QSize(555, 383));
    for (int i = 0; i < 4; ++i) {
        auto* o = child<QRadioButton>(program.frmstart, ("opt(" + std::to_string(i) + ")").c_str());
        ASSERT_TRUE(o);
        EXPECT_FALSE(o->isChecked());
    }
}

TEST_F(StartWindow, PlayWithoutADifficultyWarnsAndChangesNothing)
{
    SeenBox seen;
    answerNextBox(seen);
    QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdplay"), Qt::LeftButton);
    settle();

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Please Select A Difficulty");
    EXPECT_EQ(seen.title, "Difficulty");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttonCount, 1);
    EXPECT_TRUE(seen.okOnly);

    EXPECT_TRUE(program.frmstart.loaded());
    EXPECT_TRUE(windowOf(program.frmstart)->isVisible());
    EXPECT_FALSE(program.frmgame.loaded());
    EXPECT_EQ(windowOf(program.frmgame), nullptr);
    EXPECT_EQ(program.state.lives, 0);
    for (const OptionButton& o : program.frmstart.c().opt) EXPECT_FALSE(o.Value);
}

// Enter held on Play! with no difficulty chosen: its repeats reach the
// warning box as it opens and pass it by. Let go and pressed again, Enter
// closes the box as it should.
TEST_F(StartWindow, EnterHeldOnPlayLeavesTheWarningBoxOpen)
{
    auto* play = child<QPushButton>(program.frmstart, "cmdplay");
    play->setFocus();
    bool openAfterRepeats = false, closedByNewPress = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        QWidget* ok = box->focusWidget() ? box->focusWidget() : box;
        for (int i = 0; i < 3; ++i) QTest::keyPress(ok, Qt::Key_Return); // the repeats
        QTest::qWait(200);
        openAfterRepeats = box->isVisible();
        QTest::keyRelease(ok, Qt::Key_Return);
        QPointer<QMessageBox> watched(box);
        QTest::keyClick(ok, Qt::Key_Return);
        QTest::qWait(200);
        closedByNewPress = !watched || !watched->isVisible();
        if (watched && watched->isVisible()) watched->button(QMessageBox::Ok)->click();
    });
    poll.start();
    QTest::keyPress(play, Qt::Key_Return);
    QTest::qWait(200); // Enter animates the click, which opens the box
    settle();
    EXPECT_TRUE(openAfterRepeats);
    EXPECT_TRUE(closedByNewPress);
    EXPECT_FALSE(program.frmgame.loaded());
}

TEST_F(StartWindow, EasyThenPlayOpensThePlayWindowAndClosesTheStartWindow)
{
    auto* easy = child<QRadioButton>(program.frmstart, "opt(0)");
    auto* hard = child<QRadioButton>(program.frmstart, "opt(2)");
    clickOption(hard);
    clickOption(easy);
    EXPECT_TRUE(program.frmstart.c().opt[0].Value);
    EXPECT_FALSE(program.frmstart.c().opt[2].Value);
    EXPECT_TRUE(easy->isChecked());
    EXPECT_FALSE(hard->isChecked());

    QPointer<ScreenWindow> start = windowOf(program.frmstart);
    QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdplay"), Qt::LeftButton);
    settle();

    EXPECT_TRUE(start.isNull());
    EXPECT_EQ(program.state.lives, 5);
    ScreenWindow* play = windowOf(program.frmgame);
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->isVisible());
    EXPECT_EQ(play->windowTitle(), "Rollumo");
    EXPECT_EQ(play->size(), QSize(1016, 657));
    // The play screen has no controls that could take the keys from it.
    EXPECT_EQ(play->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(play->findChildren<QWidget*>().isEmpty());
}

TEST_F(StartWindow, TabFollowsTheLayoutAndSpaceAndEnterPressTheFocusedButton)
{
    ScreenWindow* w = windowOf(program.frmstart);
    QStringList chain;
    for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus) chain << next->objectName();
    EXPECT_EQ(chain, (QStringList{"cmdplay", "cmdhelp", "cmdquit", "opt(0)", "opt(1)", "opt(2)", "opt(3)"}));

    QTest::keyClick(child<QPushButton>(program.frmstart, "cmdhelp"), Qt::Key_Space);
    settle();
    ASSERT_TRUE(program.frmhelp.loaded());
    EXPECT_TRUE(windowOf(program.frmhelp)->isVisible());
    EXPECT_TRUE(program.frmstart.loaded());

    auto* okay = child<QPushButton>(program.frmhelp, "cmdokay");
    ASSERT_TRUE(okay);
    QTest::keyClick(okay, Qt::Key_Return);
    QTest::qWait(200); // Enter animates the click
    settle();
    EXPECT_FALSE(program.frmhelp.loaded());
    EXPECT_EQ(windowOf(program.frmhelp), nullptr);
}

TEST_F(StartWindow, TheCloseControlUnloadsThatScreenAndTheLastOneEndsTheProgram)
{
    QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdhelp"), Qt::LeftButton);
    ASSERT_TRUE(program.frmhelp.loaded());

    windowOf(program.frmstart)->close();
    settle();
    EXPECT_FALSE(program.frmstart.loaded());
    EXPECT_EQ(windowOf(program.frmstart), nullptr);
    EXPECT_FALSE(endedWith.has_value());

    windowOf(program.frmhelp)->close();
    settle();
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(windowOf(program.frmhelp), nullptr);
}

TEST_F(StartWindow, FramesHoldTheirCaptionsLabelsAndButtonsInTheirColours)
{
    const QImage shot = grab(program.frmstart);
    // Frame2's caption, red, along its top edge.
    EXPECT_GT(countColor(shot, QRect(376 + 8, 72, 90, 18), rgbOf(colors::red)), 20);
    // The title label inside Frame1, dark red, placed from Frame1's corner.
    const QRect title = QRect(40 + 136, 16 + 32, 193, 65);
    EXPECT_GT(countColor(shot, title, rgbOf(colors::darkRed)), 200);
    EXPECT_EQ(countColor(shot, title.translated(0, 70), rgbOf(colors::darkRed)), 0);
    // Button faces in their own back colour, not a tint of it.
    EXPECT_EQ(shot.pixel(40 + 192 + 8, 16 + 200 + 6) & 0xFFFFFF, rgbOf(colors::green));
    EXPECT_EQ(shot.pixel(40 + 48 + 8, 16 + 264 + 6) & 0xFFFFFF, rgbOf(colors::green));
    // Option captions in their own colours on black.
    EXPECT_GT(countShade(shot, QRect(376 + 8, 72 + 24, 89, 33), rgbOf(colors::green)), 10);
    EXPECT_GT(countShade(shot, QRect(376 + 8, 72 + 64, 89, 33), rgbOf(colors::yellow)), 10);
    EXPECT_EQ(countShade(shot, QRect(376 + 8, 72 + 24, 89, 33), rgbOf(colors::yellow)), 0);
    EXPECT_EQ(shot.pixel(376 + 8 + 80, 72 + 24 + 2) & 0xFFFFFF, 0u);
}

} // namespace
} // namespace rollumo::test
