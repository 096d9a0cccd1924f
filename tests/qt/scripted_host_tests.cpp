// The windows while a script drives the game (a replay): the player's
// clicks and keys change nothing, the timers hold still until the player
// takes over, closing a window still closes it, and a message box is
// answered without the player.
#include "game_fixture.h"

#include "qt/host/screen_timer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace rollumo::test {
namespace {

using ScriptedHost = GameFixture;

std::vector<bool> timersRunning(const ScreenWindow* w)
{
    std::vector<bool> out;
    for (const ScreenTimer* t : w->findChildren<ScreenTimer*>()) out.push_back(t->running());
    return out;
}

TEST_F(ScriptedHost, ThePlayersClicksAndKeysChangeNothingAndClosingStillCloses)
{
    host.setScripted(true);
    auto* easy = child<QRadioButton>(program.frmstart, "opt(0)");
    QTest::mouseClick(easy, Qt::LeftButton, {}, QPoint(6, easy->height() / 2));
    EXPECT_FALSE(program.frmstart.c().opt[0].Value);
    EXPECT_FALSE(easy->isChecked());
    QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdhelp"), Qt::LeftButton);
    EXPECT_FALSE(program.frmhelp.loaded());

    // What the script does goes through.
    ASSERT_EQ(program.lifecycle.click(program.frmstart, *program.frmstart.find("opt(0)")), Delivery::Handled);
    ASSERT_EQ(program.lifecycle.click(program.frmstart, *program.frmstart.find("cmdplay")), Delivery::Handled);
    settle();
    ScreenWindow* play = windowOf(program.frmgame);
    ASSERT_TRUE(play);
    QTest::keyPress(play, Qt::Key_Down);
    EXPECT_EQ(program.frmgame.dy, 0);
    EXPECT_EQ(timersRunning(play), std::vector<bool>{false});

    // The player takes over.
    host.setScripted(false);
    EXPECT_EQ(timersRunning(play), std::vector<bool>{true});
    QTest::keyPress(play, Qt::Key_Down);
    EXPECT_EQ(program.frmgame.dy, 50);

    host.setScripted(true);
    EXPECT_EQ(timersRunning(play), std::vector<bool>{false});
    play->close();
    settle();
    EXPECT_FALSE(program.frmgame.loaded());
    EXPECT_EQ(endedWith, 0); // it was the last screen
}

TEST_F(ScriptedHost, AMessageBoxIsAnsweredByTheScript)
{
    host.setScripted(true, 0);
    // Notes each box that shows; nothing here presses its button.
    struct BoxWatch final : QObject {
        QStringList texts;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                if (auto* box = qobject_cast<QMessageBox*>(o)) texts << box->text();
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    // Returns only once the box is closed.
    EXPECT_EQ(program.lifecycle.click(program.frmstart, *program.frmstart.find("cmdplay")), Delivery::Handled);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.texts, QStringList{"Please Select A Difficulty"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(program.frmstart.shown());
}

TEST_F(ScriptedHost, ThePlayersKeysAndClicksDoNotAnswerTheBox)
{
    // Long enough that only the player could close it in time; the test
    // answers it itself once the player has tried.
    host.setScripted(true, 60'000);
    struct PlayerAtTheBox final : QObject {
        bool stillOpen = false;
        bool tried = false;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* box = qobject_cast<QMessageBox*>(o);
            if (e->type() != QEvent::Show || !box || tried) return false;
            tried = true;
            QTimer::singleShot(0, box, [this, box] {
                QTest::keyClick(box, Qt::Key_Return);
                QTest::keyClick(box, Qt::Key_Escape);
                QTest::keyClick(box, Qt::Key_Space);
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                QCoreApplication::processEvents();
                stillOpen = box->isVisible();
                // The script's answer.
                box->button(QMessageBox::Ok)->click();
            });
            return false;
        }
    } player;
    qApp->installEventFilter(&player);
    EXPECT_EQ(program.lifecycle.click(program.frmstart, *program.frmstart.find("cmdplay")), Delivery::Handled);
    qApp->removeEventFilter(&player);
    EXPECT_TRUE(player.tried);
    EXPECT_TRUE(player.stillOpen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Once the player has taken over, the same keys answer it.
    host.setScripted(false);
    struct Answer final : QObject {
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (auto* box = qobject_cast<QMessageBox*>(o); box && e->type() == QEvent::Show)
                QTimer::singleShot(0, box, [box] { QTest::keyClick(box, Qt::Key_Return); });
            return false;
        }
    } answer;
    qApp->installEventFilter(&answer);
    EXPECT_EQ(program.lifecycle.click(program.frmstart, *program.frmstart.find("cmdplay")), Delivery::Handled);
    qApp->removeEventFilter(&answer);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace rollumo::test
