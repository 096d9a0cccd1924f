// A key held in a real X server, pressed through XTest by xdotool so that
// the server's own auto-repeat runs: the window must see presses only,
// then one release. A release between the repeats is what a busy machine
// could mistake for the player letting go.
#include "qt/x11/key_repeat.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class KeyLog final : public QWidget {
public:
    QString events; // "P" per press, "R" per release

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Down) events += 'P';
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Down) events += 'R';
    }
};

void xdotool(const QStringList& args)
{
    QProcess p;
    p.start("xdotool", args);
    ASSERT_TRUE(p.waitForFinished(5000)) << args.join(' ').toStdString();
    ASSERT_EQ(p.exitCode(), 0) << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
}

TEST(HeldKeyOnX11, RepeatsAsPressesWithNoReleaseUntilLetGo)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    EXPECT_TRUE(rollumo::hasDetectableKeyRepeat());

    KeyLog w;
    w.resize(200, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString id = QString::number(w.winId());
    // No window manager: the keys go where the pointer is.
    xdotool({"mousemove", "--window", id, "50", "50"});
    xdotool({"keydown", "Down"});
    QTest::qWait(1200); // past the server's 660 ms repeat delay, several repeats
    xdotool({"keyup", "Down"});
    QTRY_VERIFY_WITH_TIMEOUT(w.events.endsWith('R'), 2000);

    EXPECT_GE(w.events.count('P'), 5) << w.events.toStdString();
    EXPECT_EQ(w.events.count('R'), 1) << w.events.toStdString();
}

} // namespace
