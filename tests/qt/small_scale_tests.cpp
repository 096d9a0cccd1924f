// Below a ratio of 1 (--scale 0.5 to 0.9) every window must show its whole
// client area at that size: the live backing store equal to a full repaint,
// near the picture at 1x scaled down, and a click on a control where the
// picture shows it. Run under QT_SCALE_FACTOR 0.5, 0.75 and 0.9. And what
// Qt itself does below 1, which the small-scale paint filter answers.
#include "game_fixture.h"

#include <QApplication>
#include <QBackingStore>
#include <QMessageBox>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace rollumo::test {
namespace {

// What the window system would be sent: the window's backing store.
QImage stored(QWidget& w)
{
    QCoreApplication::processEvents();
    QBackingStore* store = w.backingStore();
    if (!store || store->paintDevice()->devType() != QInternal::Image) return {};
    return static_cast<QImage*>(store->paintDevice())->convertToFormat(QImage::Format_RGB32);
}

// The window drawn whole, at the ratio of its screen, as a screenshot is.
QImage fullRepaint(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The window drawn whole at 1x, then scaled down to the device size.
QImage oneToOneScaledDown(QWidget& w, const QSize& device)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    image.fill(Qt::white);
    w.render(&image);
    return image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::string differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return "the sizes differ";
    int n = 0;
    QRect where;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++n;
                where |= QRect(x, y, 1, 1);
            }
    return std::to_string(n) + " pixels in (" + std::to_string(where.x()) + ", " + std::to_string(where.y()) + ") " +
           std::to_string(where.width()) + "x" + std::to_string(where.height());
}

struct Likeness {
    double meanError; // mean absolute channel difference, 0 to 255
    int worstBlock;   // largest channel difference of 8x8 block means
};

Likeness compare(const QImage& a, const QImage& b)
{
    Likeness out{0, 0};
    if (a.size() != b.size()) return {255, 255};
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    out.meanError = double(sum) / (3.0 * a.width() * a.height());
    constexpr int kBlock = 8;
    for (int by = 0; by < a.height(); by += kBlock)
        for (int bx = 0; bx < a.width(); bx += kBlock) {
            int d[3] = {0, 0, 0};
            for (int y = by; y < std::min(by + kBlock, a.height()); ++y)
                for (int x = bx; x < std::min(bx + kBlock, a.width()); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    d[0] += qRed(p) - qRed(q);
                    d[1] += qGreen(p) - qGreen(q);
                    d[2] += qBlue(p) - qBlue(q);
                }
            const int n = (std::min(by + kBlock, a.height()) - by) * (std::min(bx + kBlock, a.width()) - bx);
            for (const int c : d) out.worstBlock = std::max(out.worstBlock, std::abs(c) / n);
        }
    return out;
}

// Thin lines stay one device pixel where the scaled-down picture blurs
// them, and small text is hinted at its own size: a little in the mean, a
// fair bit in one block. A control out of place or missing costs a block
// its whole contrast.
constexpr double kMeanError = 8;
constexpr int kWorstBlock = 120;

class SmallScale : public GameFixture {
protected:
    qreal ratio() const { return windowOf(program.frmstart)->devicePixelRatio(); }

    void show(ScreenWindow& w)
    {
        w.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    // The store equal to a full repaint and like the 1x picture.
    void expectDrawnWhole(QWidget& w, const char* what)
    {
        const QImage live = stored(w), full = fullRepaint(w);
        ASSERT_FALSE(live.isNull()) << what;
        const QSize device(qRound(w.width() * w.devicePixelRatio()), qRound(w.height() * w.devicePixelRatio()));
        EXPECT_EQ(live.size(), device) << what;
        EXPECT_TRUE(live == full) << what << ": the backing store is not the full repaint: " << differences(live, full);
        const Likeness l = compare(live, oneToOneScaledDown(w, live.size()));
        EXPECT_LT(l.meanError, kMeanError) << what;
        EXPECT_LT(l.worstBlock, kWorstBlock) << what;
    }

    void loseGame()
    {
        playEasy();
        program.state.lives = 0;
        tick(program.frmgame, "gametimer");
        settle();
        ASSERT_TRUE(program.frmgameover.loaded());
    }
};

TEST_F(SmallScale, RunsBelowOne)
{
    show(*windowOf(program.frmstart));
    EXPECT_LT(ratio(), 1) << "run these under QT_SCALE_FACTOR below 1";
}

TEST_F(SmallScale, EveryMenuScreenIsDrawnWholeAtItsSize)
{
    ScreenWindow& start = *windowOf(program.frmstart);
    show(start);
    expectDrawnWhole(start, "start");
    // Partial repaints: an option chosen, a button held down and let go.
    auto* medium = child<QRadioButton>(program.frmstart, "opt(1)");
    QTest::mouseClick(medium, Qt::LeftButton, {}, QPoint(6, medium->height() / 2));
    ASSERT_TRUE(program.frmstart.c().opt[1].Value);
    auto* help = child<QPushButton>(program.frmstart, "cmdquit");
    QTest::mousePress(help, Qt::LeftButton);
    expectDrawnWhole(start, "start, Quit held down");
    QTest::mouseRelease(help, Qt::LeftButton, {}, QPoint(-5, -5)); // let go outside: no click
    expectDrawnWhole(start, "start, Medium chosen");

    QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdhelp"), Qt::LeftButton);
    settle();
    ScreenWindow& helpWindow = *windowOf(program.frmhelp);
    show(helpWindow);
    expectDrawnWhole(helpWindow, "help");
}

TEST_F(SmallScale, TheGameOverScreenIsDrawnWholeAtItsSize)
{
    loseGame();
    ScreenWindow& over = *windowOf(program.frmgameover);
    show(over);
    expectDrawnWhole(over, "game over");
    tick(program.frmgameover, "Timer1"); // the title grows
    host.repaint();
    expectDrawnWhole(over, "game over, a tick on");
}

TEST_F(SmallScale, TheWarningBoxShowsItsTextIconAndOk)
{
    ScreenWindow& start = *windowOf(program.frmstart);
    show(start);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = true;
        if (QTest::qWaitForWindowExposed(box)) expectDrawnWhole(*box, "warning box");
        // Its dark text and the icon's black mark are there to be seen.
        const QImage live = stored(*box);
        int dark = 0;
        for (int y = 0; y < live.height(); ++y)
            for (int x = 0; x < live.width(); ++x) dark += qGray(live.pixel(x, y)) < 100;
        EXPECT_GT(dark, 40);
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdplay"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(seen);
}

// The centre of the pixels of one colour in a picture, in device pixels.
QPointF centreOf(const QImage& image, QRgb color)
{
    qint64 sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) {
                sx += x;
                sy += y;
                ++n;
            }
    const auto mean = [n](qint64 sum) { return static_cast<double>(sum) / static_cast<double>(n); };
    return n ? QPointF(mean(sx), mean(sy)) : QPointF(-1, -1);
}

TEST_F(SmallScale, AClickLandsOnTheControlThePictureShowsThere)
{
    ScreenWindow& start = *windowOf(program.frmstart);
    show(start);
    // Help is the only button of its face colour in the lower left.
    auto* help = child<QPushButton>(program.frmstart, "cmdhelp");
    const QRgb face = rgbOf(program.frmstart.c().cmdhelp.BackColor);
    const QImage live = stored(start);
    const int top = live.height() * 7 / 10;
    const QPointF device = centreOf(live.copy(0, top, live.width() / 2, live.height() - top), face) + QPointF(0, top);
    ASSERT_GE(device.x(), 0) << "no face of Help in the picture";
    QSignalSpy clicked(help, &QPushButton::clicked);
    const QPoint logical = (device / start.devicePixelRatio()).toPoint();
    QTest::mouseClick(start.windowHandle(), Qt::LeftButton, {}, logical);
    EXPECT_EQ(clicked.count(), 1) << "clicked at logical (" << logical.x() << ", " << logical.y() << ")";
}

// The filter stands on two things Qt 6.4 (Debian 12's 6.4.2) does, private
// to it; an upgrade that changes either fails here, and the filter must be
// looked at again.

// 1. Below 1 a painter maps no ratio (Qt 6.4, the reason the filter
// exists) or maps each whole (later Qts, where the filter stands aside);
// anything else, or a mix of the two, fails here. Above 1 it maps.
TEST(QtBelowOne, APainterMapsNoDevicePixelRatioBelowOneOrMapsEveryOne)
{
    const auto mapped = [](qreal ratio) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter p(&image);
        return p.deviceTransform().m11();
    };
    const bool qtScales = mapped(0.5) != 1;
    // Debian 12's Qt, on which the filter was made, scales nothing there.
    if (QT_VERSION < QT_VERSION_CHECK(6, 5, 0)) {
        EXPECT_FALSE(qtScales) << "Qt " << qVersion();
    }
    for (const qreal ratio : {0.5, 0.75, 0.9, 1.0, 2.0}) {
        const qreal want = ratio < 1 && !qtScales ? 1 : ratio;
        EXPECT_EQ(mapped(ratio), want) << "ratio " << ratio << ", Qt " << qVersion();
    }
}

// Qt's warnings while `paint` runs.
std::vector<std::string> warningsWhile(const std::function<void()>& paint)
{
    static std::vector<std::string>* seen = nullptr;
    std::vector<std::string> out;
    seen = &out;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && seen) seen->push_back(text.toStdString());
        });
    paint();
    qInstallMessageHandler(previous);
    seen = nullptr;
    return out;
}

bool anyRecursion(const std::vector<std::string>& warnings)
{
    for (const std::string& w : warnings)
        if (w.find("Recursive repaint") != std::string::npos) return true;
    return false;
}

// A widget that draws itself again inside its own paint, once asked.
class PaintsWithinItsPaint final : public QWidget {
public:
    bool armed = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!armed) return;
        armed = false;
        QImage inner(size(), QImage::Format_RGB32);
        render(&inner, {}, QRegion(rect()), {});
    }
};

// 2. Qt knows a paint inside a widget's own paint by the widget's
// WA_WState_InPaintEvent, which the filter clears around its render(): a
// widget that paints within its own paint is warned of, and the filter's
// render, which paints each widget within Qt's paint of it, is not.
TEST_F(SmallScale, QtTellsAPaintWithinAPaintByTheFlagTheFilterClears)
{
    ScreenWindow& start = *windowOf(program.frmstart);
    show(start);
    ASSERT_LT(ratio(), 1);
    const auto filtered = warningsWhile([&] { start.repaint(); });
    EXPECT_FALSE(anyRecursion(filtered)) << "Qt " << qVersion() << " sees the filter's render as a paint in a paint";

    PaintsWithinItsPaint recursing;
    recursing.resize(40, 30);
    recursing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&recursing));
    const auto nested = warningsWhile([&] {
        recursing.armed = true;
        recursing.repaint();
    });
    EXPECT_TRUE(anyRecursion(nested)) << "Qt " << qVersion() << " no longer tells a paint within a paint by the flag";
}

} // namespace
} // namespace rollumo::test
