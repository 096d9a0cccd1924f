// On X11 the play surface puts its frames straight onto its window. What
// the X server holds in that window after many timer frames, each drawn
// only where the tick changed something, must be what a full repaint of the
// same model draws, to the pixel, in both levels (run under every
// QT_SCALE_FACTOR the command line takes).
#include "game_fixture.h"

#include "qt/render/color_conversion.h"
#include "qt/render/layer_painter.h"
#include "qt/windows/frame_surface.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace rollumo::test {
namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window's pixels as the X server holds them, as RGB32.
QImage serverPixels(const QWindow& window, const QSize& size)
{
    xcb_connection_t* c = connection();
    if (!c) return {};
    xcb_flush(c);
    const auto id = static_cast<xcb_window_t>(window.winId());
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, static_cast<uint16_t>(size.width()),
                                          static_cast<uint16_t>(size.height()), ~0u),
                            nullptr),
        &std::free);
    if (!reply) return {};
    const int bytes = xcb_get_image_data_length(reply.get());
    if (bytes != size.width() * size.height() * 4) return {};
    QImage image(size, QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        const auto* from = reinterpret_cast<const quint32*>(data + std::size_t(y) * std::size_t(size.width()) * 4);
        for (int x = 0; x < size.width(); ++x) line[x] = from[x] | 0xff000000u;
    }
    return image;
}

QImage fullRepaint(const Screen& screen, const QWidget& window, const QSize& device)
{
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(window.devicePixelRatio());
    image.fill(Qt::white); // a place nobody paints shows
    QPainter p(&image);
    p.fillRect(window.rect(), toQColor(screen.look().background));
    paintLayer(p, screen.controls(), -1, QRegion(window.rect()));
    p.end();
    image.setDevicePixelRatio(1);
    return image;
}

QString firstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QString("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QChar('0'))
                    .arg(b.pixel(x, y), 8, 16, QChar('0'));
    return "none";
}

class DirectPut : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    DirectPut() { playEasy(); }
    ScreenWindow& play() { return *windowOf(program.frmgame); }
};

TEST_P(DirectPut, TheWindowHoldsWhatAFullRepaintDraws)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    GameScreen& game = program.frmgame;
    PlayfieldControls& k = game.c();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&play()));
    FrameSurface* surface = play().surface();
    ASSERT_TRUE(surface);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(surface));
    if (GetParam() == 2) {
        ballInto(k, 32); // the exit
        ASSERT_EQ(tick(game, "gametimer"), Delivery::Handled);
    }
    ASSERT_EQ(program.state.level, GetParam());
    int compared = 0;
    for (int t = 1; t <= 160; ++t) {
        steadyTick(t, GetParam() == 1 ? 21 : 45); // a square of the level
        ASSERT_TRUE(game.loaded()) << "tick " << t;
        QCoreApplication::processEvents(); // an expose, if the server sent one
        if (t % 20 != 0) continue;
        const QImage own = surface->frame();
        ASSERT_FALSE(own.isNull());
        const QImage held = serverPixels(*surface, own.size());
        ASSERT_FALSE(held.isNull()) << "the X server gave no picture of the window";
        const QImage full = fullRepaint(game, play(), own.size());
        ASSERT_TRUE(held == full) << "after tick " << t << ": " << firstDifference(held, full).toStdString();
        ++compared;
    }
    EXPECT_EQ(compared, 8);
    EXPECT_GE(program.state.squares, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, DirectPut, ::testing::Values(1, 2), [](const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
});

} // namespace
} // namespace rollumo::test
