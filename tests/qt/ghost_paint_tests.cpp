// The ghost ball in the play screen's paint list: an overlay drawn just
// above the ball, in its colour at 40 % over whatever lies below
// it (the field, walls, obstacles, squares) and hidden under what covers
// the ball, at 1 and 2 device pixels per pixel; and its place in the list
// and its dirty regions, found as for any control.
#include "qt/render/color_conversion.h"
#include "qt/render/device_pixels.h"
#include "qt/render/image_cache.h"
#include "qt/render/layer_painter.h"
#include "qt/render/layer_tracker.h"
#include "qt/render/twips.h"
#include "qt/replay/ghost_view.h"
#include "script/simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace rollumo {
namespace {

// The play screen just after Play!, without windows.
struct Field {
    Field()
    {
        std::istringstream in("click frmstart.opt(0)\nclick frmstart.cmdplay\n");
        sim.runner.runAll(in);
    }
    GameScreen& game() { return sim.program.frmgame; }
    std::size_t ballIndex() { return *game().find("shpball"); }

    // The ghost at a place, in its colour.
    OverlayShape ghostAt(Single left, Single top)
    {
        OverlayShape o{ballIndex(), game().c().shpball, GhostView::kAlpha};
        o.shape.BackColor = GhostView::kColor;
        o.shape.Left = left;
        o.shape.Top = top;
        return o;
    }

    QImage frame(qreal scale, const std::vector<OverlayShape>& overlays)
    {
        const QRect logical(0, 0, twipsToPixels(game().look().width), twipsToPixels(game().look().height));
        const QRect device = deviceRect(logical, scale);
        LayerTracker list;
        list.changes(game().controls(), -1, {scale, device, &cache}, overlays);
        QImage image(device.size(), QImage::Format_RGB32);
        renderLayer(image, list, QRegion(device), toQColor(game().look().background));
        return image;
    }

    std::ostringstream out, err;
    Simulation sim{out, err};
    ImageCache cache;
};

// Where a 40 % layer of `top` over an opaque `below` lands, to a unit.
bool blendOf(QRgb seen, QRgb top, QRgb below)
{
    const auto near = [](int s, int t, int b) { return std::abs(s * 255 - (t * 102 + b * 153)) <= 255; };
    return near(qRed(seen), qRed(top), qRed(below)) && near(qGreen(seen), qGreen(top), qGreen(below)) &&
           near(qBlue(seen), qBlue(top), qBlue(below));
}

struct OverCase {
    const char* what;
    Single left, top; // the ghost's place
    Color below;      // what its middle lies over
    bool hidden;      // under a control drawn over the ball
};

void PrintTo(const OverCase& c, std::ostream* os) { *os << c.what; }

class GhostOver : public ::testing::TestWithParam<std::tuple<OverCase, qreal>> {};

TEST_P(GhostOver, ItsMiddleIsTheBallAtFortyPercentOverWhatLiesBelow)
{
    const auto& [c, scale] = GetParam();
    Field f;
    const OverlayShape ghost = f.ghostAt(c.left, c.top);
    const QImage without = f.frame(scale, {});
    const QImage with = f.frame(scale, {ghost});
    const QRect place = deviceRect(pixelRect(ghost.shape), scale);
    const QPoint middle = place.center();
    const QRgb ball = toQColor(ghost.shape.BackColor).rgb();
    const QRgb below = toQColor(c.below).rgb();
    ASSERT_EQ(without.pixel(middle), below) << "the case is not where it says";
    if (c.hidden) EXPECT_EQ(with.pixel(middle), below);
    else EXPECT_TRUE(blendOf(with.pixel(middle), ball, below)) << std::hex << with.pixel(middle);
    // Nothing changes outside the ghost's place; inside, it shows.
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ASSERT_TRUE(place.contains(x, y)) << "pixel " << x << "," << y << " changed";
            ++changed;
        }
    EXPECT_GT(changed, c.hidden ? 0 : place.width() * place.height() / 2);
}

INSTANTIATE_TEST_SUITE_P(Places, GhostOver,
                         ::testing::Combine(::testing::Values(OverCase{"the field", 2400, 2400, colors::black, false},
                                                              OverCase{"the top wall", 5000, 1560, 0x00C000, false},
                                                              OverCase{"an obstacle", 6000, 2460, 0x00C000, false},
                                                              OverCase{"the rounded block", 3360, 2280, 0x00C000,
                                                                       false},
                                                              OverCase{"a square", 1560, 6240, 0x00C0C0, false},
                                                              // Drawn after the ball, so over its ghost too; the
                                                              // ghost's top still shows above it.
                                                              OverCase{"wall 10", 13800, 3040, 0x00C000, true}),
                                            ::testing::Values(1.0, 2.0)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name + "_at_" + std::to_string(int(std::get<1>(info.param))) + "x";
                         });

// Relative luminance and contrast ratio as WCAG 2 defines them.
double luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(GhostColour, StandsAtLeastThreeToOneOnBothLevelsAndIsNotTheBall)
{
    // The Easy game of the golden scripts, up to its first tick in level 2.
    Field f;
    std::ifstream script(ROLLUMO_SOURCE_DIR "/tests/scripts/full_game_easy.sim");
    ASSERT_TRUE(script) << "no full_game_easy.sim";
    std::vector<std::pair<QColor, QColor>> seen; // background and ball, per level
    Simulation sim(f.out, f.err);
    for (int level = 0; sim.runner.runNext(script);) {
        if (sim.program.state.level == level || !sim.program.frmgame.loaded()) continue;
        level = sim.program.state.level;
        seen.push_back(
            {toQColor(sim.program.frmgame.look().background), toQColor(sim.program.frmgame.c().shpball.BackColor)});
        if (level == 2) break;
    }
    ASSERT_EQ(seen.size(), 2U) << "the script did not reach level 2";
    const QColor ghost = toQColor(GhostView::kColor);
    for (const auto& [background, ball] : seen) {
        const double a = GhostView::kAlpha / 255.0;
        const QColor shown = QColor::fromRgbF(float(ghost.redF() * a + background.redF() * (1 - a)),
                                              float(ghost.greenF() * a + background.greenF() * (1 - a)),
                                              float(ghost.blueF() * a + background.blueF() * (1 - a)));
        EXPECT_GE(contrast(shown, background), 3.0)
            << shown.name().toStdString() << " on " << background.name().toStdString();
        // Not the ball: a grey, where the ball has a hue of its own.
        EXPECT_EQ(shown.hsvSaturation(), 0) << shown.name().toStdString();
        EXPECT_GT(ball.hsvSaturation(), 128) << ball.name().toStdString();
    }
    EXPECT_NE(seen[0].second, seen[1].second) << "the ball keeps its colour in level 2";
}

TEST(GhostInTheList, ItsEntryFollowsTheControlItLiesOver)
{
    Field f;
    LayerTracker list;
    const std::vector<OverlayShape> ghost{f.ghostAt(2400, 2400)};
    list.changes(f.game().controls(), -1, {}, ghost);
    const auto& entries = list.entries();
    ASSERT_EQ(entries.size(), f.game().controls().size() + 1);
    const std::size_t at = f.ballIndex() + 1;
    EXPECT_EQ(entries[at].alpha, GhostView::kAlpha);
    ASSERT_EQ(entries[at].items.size(), 1U); // its two passes made one image
    EXPECT_EQ(entries[at].items.front().rect, pixelRect(ghost.front().shape));
    EXPECT_EQ(entries[at - 1].place, pixelRect(f.game().c().shpball));
}

TEST(GhostInTheList, ItsDirtyRegionIsFoundAsForAnyControl)
{
    Field f;
    LayerTracker list;
    ImageCache cache;
    const ItemContext context{1, {}, &cache};
    const auto changes = [&](const OverlayShape& g) { return list.changes(f.game().controls(), -1, context, {&g, 1}); };
    OverlayShape g = f.ghostAt(2400, 2400);
    g.shape.Visible = false;
    changes(g);
    EXPECT_TRUE(changes(g).isEmpty());
    g.shape.Visible = true; // appears: its place
    EXPECT_EQ(changes(g), QRegion(pixelRect(g.shape)));
    EXPECT_TRUE(changes(g).isEmpty()); // the same image from the cache: nothing
    const QRect was = pixelRect(g.shape);
    g.shape.Top += 50; // a tick's step: the old place and the new, as one
    EXPECT_EQ(changes(g), QRegion(was | pixelRect(g.shape)));
    g.shape.Left += 3000; // far: two places
    const QRegion apart = changes(g);
    EXPECT_TRUE(apart.contains(pixelRect(g.shape)));
    EXPECT_EQ(apart.rectCount(), 2);
    g.alpha = 255; // another strength: drawn again
    EXPECT_EQ(changes(g), QRegion(pixelRect(g.shape)));
    const QRect last = pixelRect(g.shape);
    g.shape.Visible = false; // gone: its place
    EXPECT_EQ(changes(g), QRegion(last));
    // Without the overlay at all the list is laid out again, and what it
    // drew last repaints.
    g.shape.Visible = true;
    changes(g);
    EXPECT_TRUE(list.changes(f.game().controls(), -1, context).contains(last));
}

TEST(GhostInTheList, ATranslucentRectangleMovedRepaintsAllItCovers)
{
    // An opaque one-colour rectangle moved a little repaints only the
    // strips it uncovers and covers; a translucent one shows what lies
    // under it, and its whole old and new places change.
    Shape block{{3000, 3000, 1500, 1500}, colors::green, true, {}};
    block.look.border = Border::None;
    const std::vector<ControlRef> none;
    LayerTracker list;
    OverlayShape o{0, block, 102};
    list.changes(none, -1, {}, {&o, 1});
    const QRect was = pixelRect(o.shape);
    o.shape.Left += 150;
    EXPECT_EQ(list.changes(none, -1, {}, {&o, 1}), QRegion(was | pixelRect(o.shape)));
}

} // namespace
} // namespace rollumo
