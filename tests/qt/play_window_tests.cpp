// The play screen: its keys, its drawing from the model in the layout's
// stacking order, and how it stops for message boxes and errors.
#include "game_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace rollumo::test {
namespace {

// Drives a running game through its window and checks both the model and the drawn pixels. Each
// test starts on a fresh fixture already in play, then changes the game through sent key events,
// forced timer ticks or direct writes to the controls. Drawing tests write to the model first and
// grab afterwards, since a picture shows only the state at the moment of the grab. Tests that meet
// a message box queue a handler before the action that opens it, because that action does not
// return until the box is closed.
class PlayWindow : public GameFixture {
protected:
    PlayWindow() { playEasy(); }

    PlayfieldControls& field() { return program.frmgame.c(); }
    // Looked up on each call rather than kept, so that a test can see it become null once the
    // window is gone.
    ScreenWindow* play() { return windowOf(program.frmgame); }

    void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods = {}, bool autoRepeat = false)
    {
        // sendEvent delivers before it returns, so callers may check the model on the very next
        // line.
        QKeyEvent e(type, qtKey, mods, QString(), autoRepeat);
        QApplication::sendEvent(play(), &e);
    }

    // A failed ASSERT here leaves only this helper; the calling test runs on, with the failure
    // recorded.
    void gameTick() { ASSERT_EQ(tick(program.frmgame, "gametimer"), Delivery::Handled); }

    void toLevel2()
    {
        ballInto(field(), 32); // the exit
        gameTick();
        ASSERT_EQ(program.state.level, 2);
    }

    // Drops the alpha byte, which an opaque pixel has as 0xFF, so that only red, green and blue
    // are compared.
    QRgb at(const QImage& shot, int x, int y) { return shot.pixel(x, y) & 0xFFFFFF; }
};

TEST_F(PlayWindow, AHeldRightArrowMovesTheBallOnEveryTickThroughAutoRepeat)
{
    const Single start = field().shpball.Left;
    key(QEvent::KeyPress, Qt::Key_Right);
    for (int i = 1; i <= 8; ++i) {
        gameTick();
        // Positions are in twips, 15 to a pixel: after tick 8 the ball is 400 twips on, under 27
        // pixels.
        EXPECT_EQ(field().shpball.Left, start + 50 * i) << "tick " << i;
        // What X11 sends for a held key: a release, then a press, both
        // marked as repeats.
        key(QEvent::KeyRelease, Qt::Key_Right, {}, true);
        key(QEvent::KeyPress, Qt::Key_Right, {}, true);
    }
    // Without the repeat mark this is the real release, so the ninth tick must leave the ball at
    // 400 twips from its start.
    key(QEvent::KeyRelease, Qt::Key_Right);
    gameTick();
    EXPECT_EQ(field().shpball.Left, start + 50 * 8);
}

TEST_F(PlayWindow, ArrowsActWhateverTheModifiersAndOtherKeysDoNothing)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int dx, dy;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, -50, 0},
        {Qt::Key_Up, Qt::ShiftModifier, 0, -50},
        {Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, 0, 50},
        {Qt::Key_Right, Qt::KeypadModifier, 50, 0}, // keypad arrow, NumLock off
        {Qt::Key_A, Qt::NoModifier, 0, 0},
        {Qt::Key_Space, Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared by hand so that a direction left from the case before cannot pass for this key's
        // effect; A and Space must leave both at zero.
        program.frmgame.dx = 0;
        program.frmgame.dy = 0;
        key(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(program.frmgame.dx, c.dx);
        EXPECT_EQ(program.frmgame.dy, c.dy);
        key(QEvent::KeyRelease, c.key, c.mods);
        EXPECT_EQ(program.frmgame.dx, 0);
        EXPECT_EQ(program.frmgame.dy, 0);
    }
}

TEST_F(PlayWindow, DrawsLevelOneFromTheModel)
{
    gameTick(); // writes the lives and level labels
    const QImage shot = grab(program.frmgame);
    ASSERT_EQ(shot.size(), QSize(1016, 657));
    struct Case {
        const char* what;
        int x, y;
        Color color;
    };
    // Many points come in pairs a few pixels apart, one on each side of an edge: for wall 21, x =
    // 112 is on the black border and x = 118 is already olive. Moving or resizing a control means
    // choosing its points anew.
    const Case cases[] = {
        {"background", 700, 400, colors::black},
        {"wall 0, inside", 500, 120, colors::green},
        {"wall 0, its green border", 500, 104, colors::green},
        {"wall 1, solid fill on a clear background", 130, 250, colors::green},
        {"wall 22, olive", 32, 536, colors::olive},
        {"wall 22, black border", 24, 530, colors::black},
        {"wall 21, default border", 112, 430, colors::black},
        {"wall 21, olive", 118, 430, colors::olive},
        {"the ball, red", 56, 192, colors::red},
        {"the ball, oval: its corner is background", 41, 177, colors::black},
        {"wall 19, rounded: inside its corner is background", 225, 153, colors::black},
        {"wall 19, green", 240, 168, colors::green},
        {"wall 13, hatch line", 376, 180, colors::green},
        {"wall 13, between hatch lines", 380, 180, colors::black},
        {"wall 13, no border", 369, 150, colors::black},
        {"wall 32, the exit", 910, 300, colors::darkBlue},
        {"wall 32, default border", 904, 300, colors::black},
        {"lbllevel2, its own background", 921, 265, colors::darkBlue},
    };
    for (const Case& c : cases) EXPECT_EQ(at(shot, c.x, c.y), rgbOf(c.color) & 0xFFFFFF) << c.what;

    struct Text {
        const char* what;
        QRect area;
        Color color;
    };
    const Text texts[] = {
        {"Squares Collected:", {16, 16, 169, 33}, colors::yellow},
        {"Lives: and its value", {416, 48, 125, 25}, colors::red},
        {"Level 1", {624, 24, 170, 41}, colors::blue},
        {"Level 2, over the exit", {920, 264, 81, 33}, colors::green},
    };
    // The exact pixels of a letter depend on the font, so text is checked by counting pixels of
    // its colour in an area instead of by single points.
    for (const Text& t : texts) EXPECT_GT(countColor(shot, t.area, rgbOf(t.color)), 20) << t.what;
    // Hidden walls are not drawn: the grey left border line of level 2.
    EXPECT_EQ(at(shot, 0, 400), rgbOf(colors::black));
}

TEST_F(PlayWindow, TheBallPassesOverWall11AndUnderWall10)
{
    // Wall 11 is below the ball in the stacking, wall 10 above it.
    field().shpball.Left = 8280 + 600;
    field().shpball.Top = 3240;
    QImage shot = grab(program.frmgame);
    // In pixels the ball's left is 8280 / 15 + 40 = 592 and its top 3240 / 15 = 216; the sample at
    // (608, 232) lies 16 pixels in from both, clear of the oval's empty corner.
    EXPECT_EQ(at(shot, 8280 / 15 + 40 + 16, 216 + 16), rgbOf(colors::red));

    field().shpball.Left = 12960 + 600;
    shot = grab(program.frmgame);
    EXPECT_EQ(at(shot, 12960 / 15 + 40 + 16, 216 + 16), rgbOf(colors::green));
    // Below wall 10 the ball shows again.
    field().shpball.Top = 3240 + 300;
    // The top is now 3540 / 15 = 236, so the sample moves down from row 232, where wall 10 covers
    // the ball, to row 256.
    shot = grab(program.frmgame);
    EXPECT_EQ(at(shot, 12960 / 15 + 40 + 16, 236 + 20), rgbOf(colors::red));
}

TEST_F(PlayWindow, DrawsLevelTwoAfterTheExit)
{
    toLevel2();
    gameTick();
    const QImage shot = grab(program.frmgame);
    struct Case {
        const char* what;
        int x, y;
        Color color;
    };
    const Case cases[] = {
        {"wall 29, the grey left line", 0, 400, colors::grey},
        {"wall 33, red", 290, 580, colors::red},
        {"wall 46, the orange goal", 360, 110, colors::orange},
        {"wall 47, the teleport trigger", 276, 130, colors::darkGreen},
        {"wall 6 of level 1 is gone", 600, 330, colors::black},
        {"wall 32, the exit, is gone", 960, 300, colors::black},
    };
    for (const Case& c : cases) EXPECT_EQ(at(shot, c.x, c.y), rgbOf(c.color)) << c.what;
    // The ball, blue now, at the start of level 2.
    const QRect ball = pixelRect(field().shpball);
    // Taken from the control's current rectangle, not from fixed numbers, so the check follows the
    // ball wherever the tick has left it.
    EXPECT_EQ(at(shot, ball.center().x(), ball.center().y()), rgbOf(colors::blue));
    // Wall 19 turned red.
    const QRect w19 = pixelRect(field().wall[19]);
    EXPECT_EQ(at(shot, w19.center().x(), w19.center().y()), rgbOf(colors::red));
    // "level 3" in red on its orange sign, over the goal.
    const QRect sign = pixelRect(field().lbllevel3);
    EXPECT_EQ(at(shot, sign.left() + 1, sign.top() + 1), rgbOf(colors::orange));
    EXPECT_GT(countColor(shot, sign, rgbOf(colors::red)), 20);
    // A falling ball: red, oval.
    const QRect fb = pixelRect(field().wall[48]);
    EXPECT_EQ(at(shot, fb.center().x(), fb.center().y()), rgbOf(colors::red));
    // The corner of the bounding rectangle lies outside an oval; red here would mean a filled
    // square.
    EXPECT_NE(at(shot, fb.left(), fb.top()), rgbOf(colors::red));
}

TEST_F(PlayWindow, TheTeleportFrameShowsOnlyItsOrangeBorder)
{
    field().shpteleport.Visible = true;
    const QImage shot = grab(program.frmgame);
    const QRect r = pixelRect(field().shpteleport);
    EXPECT_EQ(at(shot, r.left(), r.center().y()), rgbOf(colors::orange));
    // QRect::right() is left + width - 1, the last column inside the rectangle, so this still
    // samples the border itself.
    EXPECT_EQ(at(shot, r.right(), r.center().y()), rgbOf(colors::orange));
    EXPECT_EQ(at(shot, r.center().x(), r.top()), rgbOf(colors::orange));
    // Inside, its white back colour is not drawn.
    EXPECT_EQ(countColor(shot, r.adjusted(1, 1, -1, -1), qRgb(255, 255, 255)), 0);
}

TEST_F(PlayWindow, ClosingThePlayWindowEndsTheProgramWhenNoOtherScreenIsLoaded)
{
    play()->close();
    settle();
    // 0 is the ordinary end; the fatal error test below expects 1.
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(play(), nullptr);
}

TEST_F(PlayWindow, NoTicksCountWhileAMessageBoxIsOpenAndNoneAreOwedAfter)
{
    // A start screen beside the running game, via Help and Okay.
    program.lifecycle.load(program.frmhelp);
    program.lifecycle.show(program.frmhelp);
    QTest::mouseClick(child<QPushButton>(program.frmhelp, "cmdokay"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(program.frmstart.loaded());

    struct Seen {
        TickPacer::Nanos due, ran;
        int dropped;
    };
    std::vector<Seen> ticks;
    // The start screen is open as well, so records are filtered by screen and only the game's
    // ticks are counted.
    host.setTickObserver([&](const QtHost::TickRecord& r) {
        if (r.screen == &program.frmgame) ticks.push_back({r.due, r.ran, r.dropped});
    });

    std::size_t ticksInBox = 0;
    bool boxSeen = false;
    TickPacer::Nanos closed = 0;
    // Queued before the click, because the click blocks in the box's own event loop, and that loop
    // is what runs this handler. If no box is up it returns early and boxSeen stays false.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        boxSeen = true;
        const std::size_t before = ticks.size();
        // qWait keeps processing events, so a timer still running would get its chance to tick
        // here.
        QTest::qWait(250); // 16 ticks' worth of time
        ticksInBox = ticks.size() - before;
        closed = host.clockNanos();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdplay"), Qt::LeftButton);
    ASSERT_TRUE(boxSeen);
    EXPECT_EQ(ticksInBox, 0u);

    // Forgets ticks from before the box, so that front() is the first one after it closed.
    ticks.clear();
    QTest::qWait(200);
    ASSERT_FALSE(ticks.empty()); // the game goes on
    // The clock started afresh when the box closed: the 250 ms in it are
    // not owed.
    EXPECT_GE(ticks.front().due, closed + kTimerStep);
    // Time owed from the box could also show up as ticks skipped to catch up, so none may be
    // dropped.
    for (const Seen& s : ticks) EXPECT_EQ(s.dropped, 0);
}

TEST_F(PlayWindow, AFatalErrorShowsItsMessageAndEndsTheProgram)
{
    // The largest signed 16-bit value: one more would be 32768, which does not fit.
    program.frmgame.ticks = 32767; // the next tick's count overflows
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Has to be queued first, since tick() does not return while the box is open. Without a box,
    // text stays empty and icon stays NoIcon, and the checks below fail.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(tick(program.frmgame, "gametimer"), Delivery::Fatal);
    settle();
    EXPECT_EQ(text, "Overflow");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(endedWith, 1);
    EXPECT_EQ(play(), nullptr);
}

} // namespace
} // namespace rollumo::test
