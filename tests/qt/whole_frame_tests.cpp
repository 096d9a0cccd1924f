// The play window draws only a tick's dirty region into its frame surface,
// from cached images of its curved shapes and labels. The frame that this
// builds up over many ticks must be the frame a full repaint of the same
// model draws, without any clip or cache, to the pixel, in both levels,
// through moves, lost lives, squares, a teleport and labels: at every scale
// the command line takes (the frames a timer draws, run under
// QT_SCALE_FACTOR), and in pictures of the window at 1, 1.5 and 2 device
// pixels per pixel. A ghost game runs beside the live one all the while:
// its ball must be drawn where a headless run of its script has it.
#include "game_fixture.h"

#include "qt/render/color_conversion.h"
#include "qt/render/layer_painter.h"
#include "qt/replay/ghost_view.h"
#include "qt/windows/frame_surface.h"
#include "script/simulation.h"
#include "shell/virtual_keys.h"

#include <QPaintEvent>
#include <QPainter>

#include <functional>
#include <map>
#include <sstream>

namespace rollumo::test {
namespace {

// The regions the window is asked to paint, as Qt hands them to it.
class PaintedRegions final : public QObject {
public:
    QRegion taken;
    bool ours = false; // our own renders do not count

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !ours) taken += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

struct FrameCase {
    qreal dpr;
    int level;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << "level " << c.level << " at " << c.dpr << "x"; }

std::string caseName(const ::testing::TestParamInfo<FrameCase>& info)
{
    std::string scale = QString::number(info.param.dpr).replace('.', '_').toStdString();
    return "Level" + std::to_string(info.param.level) + "At" + scale + "x";
}

QImage blank(const QWidget& window, qreal dpr)
{
    QImage image(window.size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white); // a place nobody paints shows
    return image;
}

// The frame as a full repaint of the model draws it: every shape and
// label, no clip, every outline built afresh.
QImage fullRepaint(const Screen& screen, const QWidget& window, qreal dpr,
                   const std::vector<OverlayShape>& overlays = {})
{
    QImage image = blank(window, dpr);
    QPainter p(&image);
    p.fillRect(window.rect(), toQColor(screen.look().background));
    paintLayer(p, screen.controls(), -1, QRegion(window.rect()), overlays);
    return image;
}

// A ghost beside the live game: a script of one tick a line, shown in the
// play window, and the same lines run headless, one more tick after each
// live tick, to say where its ball must be drawn.
class GhostBeside {
public:
    GhostBeside(QtHost& host, Program& live, int level) : live_(live)
    {
        std::vector<std::string> lines{"click frmstart.opt(0)", "click frmstart.cmdplay"};
        std::map<int, std::vector<std::string>> moves; // before the tick of that number
        if (level == 1) {
            // Down a lane of its own into the low wall, again and again,
            // then right into the long one.
            moves = {{1, {"keydown 39"}}, {7, {"keyup 39", "keydown 40"}}, {200, {"keydown 39"}}};
        } else {
            // Into the exit at once, then up and right among the falling balls.
            lines.insert(lines.end(), {"set frmgame.shpball.Left 14160", "set frmgame.shpball.Top 4020"});
            moves = {{5, {"keydown 38"}}, {40, {"keydown 39"}}, {80, {"keyup 38"}}, {150, {"keydown 40"}}};
        }
        for (const std::string& line : lines) run(line);
        std::string script;
        for (const std::string& line : lines) script += line + "\n";
        for (int t = 1; t <= 400; ++t) {
            for (const std::string& line : moves[t]) script += line + "\n";
            script += "tick\n";
            script_.push_back(moves[t]);
        }
        view_.emplace(host, live, std::make_unique<std::istringstream>(script), "ghost.sim");
    }

    // The live game has run a tick: so does the headless run.
    void ticked()
    {
        ++tick_;
        if (tick_ <= static_cast<int>(script_.size()))
            for (const std::string& line : script_[tick_ - 1]) run(line);
        run("tick");
    }

    // The ghost as the window must draw it now: the headless ball's place,
    // the ghost's colour; hidden off the live game's level.
    std::vector<OverlayShape> expected() const
    {
        const Program& ghost = reference_.program;
        OverlayShape o{*live_.frmgame.find("shpball"), live_.frmgame.c().shpball, GhostView::kAlpha};
        o.shape.BackColor = GhostView::kColor;
        const bool on = ghost.frmgame.loaded() && ghost.state.level == live_.state.level;
        if (on) static_cast<Geometry&>(o.shape) = ghost.frmgame.c().shpball;
        o.shape.Visible = on;
        return {o};
    }
    // Shown, and not hidden by the live ball under it.
    bool seen() const
    {
        const Shape g = expected().front().shape;
        const Shape& b = live_.frmgame.c().shpball;
        return g.Visible && (g.Left != b.Left || g.Top != b.Top);
    }

private:
    void run(const std::string& line)
    {
        reference_.runner.runLine(line, ++lineNumber_);
        EXPECT_EQ(err_.str(), "") << line;
    }

    Program& live_;
    std::ostringstream out_, err_;
    Simulation reference_{out_, err_};
    std::vector<std::vector<std::string>> script_; // the moves before each tick, from tick 1
    long long lineNumber_ = 0;
    int tick_ = 0;
    std::optional<GhostView> view_;
};

std::string firstDifference(const QImage& a, const QImage& b)
{
    int n = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (n++ == 0) first = {x, y};
            }
    return std::to_string(n) + " pixels differ, the first at device pixel (" + std::to_string(first.x()) + ", " +
           std::to_string(first.y()) + ")";
}

// What the surface shows, as an RGB32 image.
QImage surfaceFrame(const ScreenWindow& window)
{
    if (!window.surface()) return {};
    return window.surface()->frame().convertToFormat(QImage::Format_RGB32);
}

class WholeFrame : public GameFixture, public ::testing::WithParamInterface<FrameCase> {
protected:
    WholeFrame() { playEasy(); }

    GhostBeside ghost{host, program, GetParam().level}; // before the live Play!

    PlayfieldControls& field() { return program.frmgame.c(); }
    ScreenWindow& play() { return *windowOf(program.frmgame); }

    // Lets the surface draw what the last events asked for, as at the
    // window system's next frame; counts the frames that drew in parts.
    void drawPending(int& partial)
    {
        ASSERT_TRUE(play().surface());
        play().surface()->renderNow({});
        const QRegion drawn = play().surface()->lastDrawn();
        if (!drawn.isEmpty() && drawn != QRegion(QRect(QPoint(0, 0), surfaceFrame(play()).size()))) ++partial;
    }
};

TEST_P(WholeFrame, PartialRepaintsBuildTheFrameAFullRepaintDraws)
{
    GameScreen& game = program.frmgame;
    const auto key = [&](bool down, i16 code) {
        return down ? program.lifecycle.keyDown(game, code, 0) : program.lifecycle.keyUp(game, code, 0);
    };
    // What happens before the tick of that number.
    std::map<int, std::function<void()>> script;
    if (GetParam().level == 1) {
        script[1] = [&] { key(true, vk::down); };
        script[76] = [&] { // square 21, then wall 3: a life
            key(false, vk::down);
            key(true, vk::right);
        };
        script[150] = [&] { key(true, vk::down); };
        script[165] = [&] { key(false, vk::down); };
        script[170] = [&] { ballInto(field(), 22); }; // a square out of the blue
    } else {
        script[1] = [&] { ballInto(field(), 32); };  // the exit
        script[20] = [&] { ballInto(field(), 47); }; // the teleport: its frame shows
        script[40] = [&] { key(true, vk::up); };
        script[60] = [&] { ballInto(field(), 33); }; // a red wall: a life
        script[90] = [&] { key(false, vk::up); };
        script[120] = [&] { ballInto(field(), 45); }; // the magenta square
    }

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&play()));
    PaintedRegions paints;
    play().installEventFilter(&paints);
    const qreal dpr = GetParam().dpr;
    constexpr int kTicks = 260;
    int partial = 0;
    int ghostShown = 0;
    for (int t = 1; t <= kTicks; ++t) {
        if (const auto s = script.find(t); s != script.end()) {
            s->second();
            drawPending(partial);
        }
        ASSERT_EQ(tick(game, "gametimer"), Delivery::Handled) << "tick " << t;
        ASSERT_TRUE(game.loaded()) << "tick " << t;
        ghost.ticked();
        drawPending(partial);
        if (t % 10 == 0 || t == kTicks) {
            const QImage frame = surfaceFrame(play());
            const QImage full = test::fullRepaint(game, play(), play().devicePixelRatio(), ghost.expected());
            ASSERT_TRUE(frame == full) << "after tick " << t << ": " << firstDifference(frame, full);
            if (ghost.seen()) {
                ++ghostShown;
                EXPECT_FALSE(frame == test::fullRepaint(game, play(), play().devicePixelRatio()))
                    << "after tick " << t << ": the ghost does not show: at " << ghost.expected().front().shape.Left
                    << "," << ghost.expected().front().shape.Top << ", live " << field().shpball.Left << ","
                    << field().shpball.Top;
            }
            // A picture of the window at another ratio is a full repaint too.
            QImage picture = blank(play(), dpr);
            paints.ours = true;
            play().render(&picture);
            paints.ours = false;
            const QImage fullAtRatio = test::fullRepaint(game, play(), dpr, ghost.expected());
            ASSERT_TRUE(picture == fullAtRatio)
                << "picture after tick " << t << ": " << firstDifference(picture, fullAtRatio);
        }
    }
    EXPECT_GE(ghostShown, kTicks / 20); // the ghost was seen
    EXPECT_EQ(program.state.level, GetParam().level);
    EXPECT_GT(partial, kTicks / 2); // the ticks did draw in parts
    // The frames went to the surface, not through Qt's paint of the widget.
    EXPECT_TRUE(paints.taken.isEmpty());
    // The script did what it says.
    EXPECT_GE(program.state.squares, GetParam().level == 1 ? 2 : 1);
    EXPECT_EQ(program.state.lives, GetParam().level == 1 ? 4 : 5);
}

// A timer's frames are drawn straight into the surface's backing store,
// with no paint event; what they build there over many ticks must be what
// a full repaint of the same model draws, at the window's own pixel ratio
// (run at every scale the command line takes, under QT_SCALE_FACTOR).
class BackingStoreFrame : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    BackingStoreFrame() { playEasy(); }

    GhostBeside ghost{host, program, GetParam()};
    ScreenWindow& play() { return *windowOf(program.frmgame); }

    QImage stored() { return surfaceFrame(play()); }
    QImage fullRepaint()
    {
        return test::fullRepaint(program.frmgame, play(), play().devicePixelRatio(), ghost.expected());
    }
};

TEST_P(BackingStoreFrame, TimerFramesDrawnIntoTheBackingStoreBuildTheFrameAFullRepaintDraws)
{
    GameScreen& game = program.frmgame;
    PlayfieldControls& k = game.c();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&play()));
    QCoreApplication::sendPostedEvents(&play(), QEvent::UpdateRequest); // Qt's first, whole paint
    if (GetParam() == 2) {
        ballInto(k, 32); // the exit
        ASSERT_EQ(tick(game, "gametimer"), Delivery::Handled);
        ghost.ticked();
        QCoreApplication::sendPostedEvents(&play(), QEvent::UpdateRequest);
    }
    ASSERT_EQ(program.state.level, GetParam());
    PaintedRegions paints;
    play().installEventFilter(&paints);

    for (int t = 1; t <= 200; ++t) {
        const int ran = steadyTick(t, GetParam() == 1 ? 21 : 45); // a square of the level
        ASSERT_TRUE(game.loaded()) << "tick " << t;
        for (int k = 0; k < ran; ++k) ghost.ticked();
        // What the key and the move asked of Qt comes in its pass.
        QCoreApplication::sendPostedEvents(&play(), QEvent::UpdateRequest);
        if (t % 20 == 0) {
            const QImage frame = stored(), full = fullRepaint();
            ASSERT_FALSE(frame.isNull());
            ASSERT_EQ(frame.size(), full.size());
            ASSERT_TRUE(frame == full) << "after tick " << t << ": " << firstDifference(frame, full);
        }
    }
    EXPECT_TRUE(paints.taken.isEmpty()) << "the timer's frames went through paint events";
    EXPECT_GE(program.state.squares, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, BackingStoreFrame, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// Pictures of the window at other ratios. Below 1, Qt's QWidget::render
// places the regions unscaled, so the live backing store (BackingStoreFrame,
// run at every scale) stands for those.
INSTANTIATE_TEST_SUITE_P(Cases, WholeFrame,
                         ::testing::Values(FrameCase{1, 1}, FrameCase{1, 2}, FrameCase{1.5, 1}, FrameCase{1.5, 2},
                                           FrameCase{2, 1}, FrameCase{2, 2}),
                         caseName);

} // namespace
} // namespace rollumo::test
