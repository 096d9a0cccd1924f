// What a player sees up close, at whatever scale the run is given (these
// tests run at 1x and again under QT_SCALE_FACTOR=2): the focus ring on
// every focusable control, the bevels and etchings as whole lines, the
// warning box's icon at device resolution and its plain OK button, and
// the game's icon on every window.
#include "game_fixture.h"

#include "qt/windows/focus_ring.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace rollumo::test {
namespace {

class Polish : public GameFixture {
protected:
    static int scale() { return int(std::lround(qApp->devicePixelRatio())); }

    static QImage grabWidget(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void openHelp()
    {
        QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdhelp"), Qt::LeftButton);
        settle();
    }

    void openPlay()
    {
        auto* easy = child<QRadioButton>(program.frmstart, "opt(0)");
        QTest::mouseClick(easy, Qt::LeftButton, {}, QPoint(6, easy->height() / 2));
        QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdplay"), Qt::LeftButton);
        settle();
        ASSERT_TRUE(program.frmgame.loaded());
    }

    // From the play screen: the last life is gone at the next tick.
    void endGame()
    {
        program.state.lives = 0;
        tick(program.frmgame, "gametimer");
        settle();
        ASSERT_TRUE(program.frmgameover.loaded());
    }

    // Opens the warning of Play! without a difficulty and hands the box to
    // `look` while it is shown; then presses its OK.
    void withWarningBox(const std::function<void(QMessageBox&)>& look)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = true;
            look(*box);
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdplay"), Qt::LeftButton);
        settle();
        EXPECT_TRUE(seen);
    }
};

TEST(ContrastRatio, MatchesTheKnownValues)
{
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), 1.0},
        {Qt::white, QColor(0x76, 0x76, 0x76), 4.54}, // the lightest grey with 4.5:1 on white
        {Qt::black, QColor(0xFF, 0x00, 0x00), 5.25},
        {Qt::black, QColor(0x00, 0x00, 0xC0), 1.76},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.b.name().toStdString();
        EXPECT_NEAR(contrastRatio(c.b, c.a), c.ratio, 0.01) << "either order";
    }
}

// The focus ring is what changes when a control takes the focus: every
// changed pixel must stand out at least 3:1 from what was there before,
// and there must be a ring's worth of them.
TEST_F(Polish, EveryFocusedControlShowsARingThatContrastsWithItsFace)
{
    const auto checkScreen = [this](Screen& screen) {
        ScreenWindow* window = windowOf(screen);
        ASSERT_TRUE(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        int checked = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus)) continue;
            SCOPED_TRACE(w->objectName().toStdString());
            window->setFocus();
            const QImage before = grabWidget(w);
            w->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(w->hasFocus());
            const QImage after = grabWidget(w);
            int changed = 0;
            double lowest = 21;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x) {
                    if (after.pixel(x, y) == before.pixel(x, y)) continue;
                    ++changed;
                    lowest = std::min(lowest, contrastRatio(after.pixel(x, y), before.pixel(x, y)));
                }
            // Dots on every other logical pixel round the caption at least.
            EXPECT_GT(changed, 40 * scale() * scale());
            EXPECT_GE(lowest, 3.0);
            ++checked;
        }
        EXPECT_GT(checked, 0);
    };
    // Green buttons and option captions on black.
    checkScreen(program.frmstart);
    // A red button.
    openHelp();
    checkScreen(program.frmhelp);
    // A red and a dark-blue button.
    openPlay();
    endGame();
    checkScreen(program.frmgameover);
}

// The last rows and columns of a button, in device pixels: whole lines of
// one logical pixel each, and nothing of the face outside the black edge.
TEST_F(Polish, ButtonBevelsAreWholeLogicalLines)
{
    const QRgb white = 0xFFFFFF, grey = 0x808080, black = 0x000000;
    const int s = scale();
    auto* button = child<QPushButton>(program.frmstart, "cmdquit");
    ASSERT_TRUE(button);
    const QRgb face = rgbOf(colors::green);
    const auto span = [](const QImage& image, int x0, int x1, int y0, int y1, QRgb color) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != color) return false;
        return true;
    };
    for (const bool sunk : {false, true}) {
        SCOPED_TRACE(sunk ? "pressed" : "raised");
        button->setDown(sunk);
        const QImage img = grabWidget(button);
        const int w = img.width(), h = img.height();
        ASSERT_EQ(w, button->width() * s);
        // The black edge: the very last rows and columns.
        EXPECT_TRUE(span(img, 0, w, h - s, h, black));
        EXPECT_TRUE(span(img, w - s, w, 0, h, black));
        // The grey shadow just inside it, as thick as the edge.
        EXPECT_TRUE(span(img, s, w - s, h - 2 * s, h - s, grey));
        EXPECT_TRUE(span(img, w - 2 * s, w - s, s, h - s, grey));
        if (sunk) {
            EXPECT_TRUE(span(img, 0, w, 0, s, black));
            EXPECT_TRUE(span(img, s, w - s, s, 2 * s, grey));
            EXPECT_TRUE(span(img, s, 2 * s, s, h - s, grey));
        } else {
            // The white highlight, as thick as the shadow.
            EXPECT_TRUE(span(img, 0, w - s, 0, s, white));
            EXPECT_TRUE(span(img, 0, s, 0, h - s, white));
            EXPECT_EQ(img.pixel(s, s) & 0xFFFFFF, face);
        }
        // The face begins right inside the bevel.
        EXPECT_EQ(img.pixel(2 * s, h - 2 * s - 1) & 0xFFFFFF, face);
        EXPECT_EQ(img.pixel(w - 2 * s - 1, 2 * s) & 0xFFFFFF, face);
    }
    button->setDown(false);
}

// An etched frame: a grey line with a white one inside it along the left
// and top, a white one outside it along the right and bottom; each one
// logical pixel.
TEST_F(Polish, FrameEtchingsAreWholeLogicalLines)
{
    const QRgb white = 0xFFFFFF, grey = 0x808080, black = 0x000000;
    const int s = scale();
    ScreenWindow* window = windowOf(program.frmstart);
    auto* frame = window->findChild<QWidget*>("Frame2");
    ASSERT_TRUE(frame);
    const QImage img = grabWidget(frame);
    const int w = img.width(), h = img.height();
    const auto run = [](const QImage& image, QPoint from, QPoint step) {
        // The colours along a line of pixels, each with its length.
        std::vector<std::pair<QRgb, int>> runs;
        for (QPoint p = from; image.rect().contains(p) && runs.size() < 4; p += step) {
            const QRgb c = image.pixel(p) & 0xFFFFFF;
            if (runs.empty() || runs.back().first != c) runs.emplace_back(c, 0);
            ++runs.back().second;
        }
        return runs;
    };
    using Runs = std::vector<std::pair<QRgb, int>>;
    // Left, from the edge inwards, halfway down.
    const Runs left = run(img, {0, h / 2}, {1, 0});
    ASSERT_GE(left.size(), 3u);
    EXPECT_EQ(left[0], (std::pair<QRgb, int>{grey, s}));
    EXPECT_EQ(left[1], (std::pair<QRgb, int>{white, s}));
    EXPECT_EQ(left[2].first, black);
    // Top, from above the line downwards, right of the caption.
    const Runs top = run(img, {w - 6 * s, 0}, {0, 1});
    ASSERT_GE(top.size(), 4u);
    EXPECT_EQ(top[0].first, black);
    EXPECT_EQ(top[1], (std::pair<QRgb, int>{grey, s}));
    EXPECT_EQ(top[2], (std::pair<QRgb, int>{white, s}));
    EXPECT_EQ(top[3].first, black);
    // Right and bottom, from the edge inwards.
    const Runs right = run(img, {w - 1, h / 2}, {-1, 0});
    ASSERT_GE(right.size(), 3u);
    EXPECT_EQ(right[0], (std::pair<QRgb, int>{white, s}));
    EXPECT_EQ(right[1], (std::pair<QRgb, int>{grey, s}));
    const Runs bottom = run(img, {w / 2, h - 1}, {0, -1});
    ASSERT_GE(bottom.size(), 3u);
    EXPECT_EQ(bottom[0], (std::pair<QRgb, int>{white, s}));
    EXPECT_EQ(bottom[1], (std::pair<QRgb, int>{grey, s}));
}

TEST_F(Polish, TheWarningIconIsDrawnAtDeviceResolutionAndOkIsPlainText)
{
    const int s = scale();
    withWarningBox([s](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        const QPixmap icon = box.iconPixmap();
        ASSERT_FALSE(icon.isNull());
        // 32 logical pixels, as many device pixels as the scale gives.
        EXPECT_EQ(icon.size(), QSize(32, 32) * s);
        EXPECT_EQ(icon.devicePixelRatio(), s);
        // Detail finer than a logical pixel: at 2x, antialiased edges that
        // an enlarged small picture would not have.
        if (s > 1) {
            const QImage img = icon.toImage();
            int detailed = 0;
            for (int y = 0; y + 1 < img.height(); y += 2)
                for (int x = 0; x + 1 < img.width(); x += 2) {
                    const QRgb p = img.pixel(x, y);
                    if (img.pixel(x + 1, y) != p || img.pixel(x, y + 1) != p || img.pixel(x + 1, y + 1) != p)
                        ++detailed;
                }
            EXPECT_GT(detailed, 30);
        }
        // The icon shows at its own size, not stretched by the label.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->pixmap().size(), icon.size());

        // A desktop's platform theme asks for icons on dialog buttons; the
        // style says no (the offscreen platform would never ask).
        EXPECT_EQ(box.style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, &box), 0);
        ASSERT_EQ(box.buttons().size(), 1);
        QAbstractButton* ok = box.buttons().front();
        EXPECT_EQ(ok->text().remove(u'&'), "OK");
        EXPECT_TRUE(ok->icon().isNull());
    });
}

// Each window shows the game's icon, at every size the theme has.
TEST_F(Polish, EveryWindowCarriesTheGameIcon)
{
    const QList<QSize> sizes{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    const auto check = [&sizes](QWidget& w) {
        SCOPED_TRACE(w.windowTitle().toStdString());
        QList<QSize> have = w.windowIcon().availableSizes();
        std::sort(have.begin(), have.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        EXPECT_EQ(have, sizes);
    };
    withWarningBox([&check](QMessageBox& box) { check(box); });
    check(*windowOf(program.frmstart));
    openHelp();
    check(*windowOf(program.frmhelp));
    openPlay();
    check(*windowOf(program.frmgame));
    endGame();
    check(*windowOf(program.frmgameover));
}

} // namespace
} // namespace rollumo::test
