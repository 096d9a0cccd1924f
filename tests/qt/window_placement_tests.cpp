// Where a window stands on the screen, for a table of screens, panels,
// frames and scales (tests/qt/window_placement_x11.sh shows the game's
// windows placed so in a real X server).
#include "qt/windows/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace rollumo::test {
namespace {

// The client areas of the game's windows at a ratio of 1, as their
// layouts give them.
constexpr QSize kStart{555, 383}, kHelp{487, 332}, kPlay{1016, 657}, kGameOver{553, 360};
// What openbox draws around them: a title bar and a one-pixel border.
constexpr QMargins kTitled{1, 20, 1, 1}, kBare{};

struct PlacementCase {
    const char* name;
    QRect area; // the screen's free area, in the server's pixels
    double scale;
    QSize window; // at a ratio of 1
    QMargins frame;
    std::optional<QPoint> frameAt; // in the server's pixels; none: the window manager's place
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// Qt's logical pixels at a scale, as QScreen and QWidget give them.
QRect logical(QRect pixels, double scale)
{
    return {qRound(pixels.x() / scale), qRound(pixels.y() / scale), qRound(pixels.width() / scale),
            qRound(pixels.height() / scale)};
}

TEST_P(Placement, LeavesAWindowThatFitsAndPutsALargerOneAtTheFreeAreasCorner)
{
    const PlacementCase& c = GetParam();
    const QMargins frame(qRound(c.frame.left() / c.scale), qRound(c.frame.top() / c.scale),
                         qRound(c.frame.right() / c.scale), qRound(c.frame.bottom() / c.scale));
    const std::optional<QPoint> at = framePlacement(c.window, frame, logical(c.area, c.scale));
    ASSERT_EQ(at.has_value(), c.frameAt.has_value());
    if (at) {
        EXPECT_EQ(QPoint(qRound(at->x() * c.scale), qRound(at->y() * c.scale)), *c.frameAt);
    }
}

const QRect k1600{0, 0, 1600, 1200};
// A panel 120 pixels high along the top.
const QRect k1600Panel{0, 120, 1600, 1080};

INSTANTIATE_TEST_SUITE_P(
    ScreensAndScales, Placement,
    ::testing::Values(
        PlacementCase{"play_2x_on_1600x1200", k1600, 2, kPlay, kTitled, QPoint(0, 0)},
        PlacementCase{"start_2x_on_1600x1200_fits", k1600, 2, kStart, kTitled, std::nullopt},
        PlacementCase{"gameover_2x_on_1600x1200_fits", k1600, 2, kGameOver, kTitled, std::nullopt},
        PlacementCase{"start_3x_on_1600x1200", k1600, 3, kStart, kTitled, QPoint(0, 0)},
        PlacementCase{"help_3x_on_1600x1200_fits", k1600, 3, kHelp, kTitled, std::nullopt},
        PlacementCase{"help_4x_on_1600x1200", k1600, 4, kHelp, kTitled, QPoint(0, 0)},
        PlacementCase{"play_2x_under_a_panel", k1600Panel, 2, kPlay, kTitled, QPoint(0, 120)},
        PlacementCase{"start_3x_under_a_panel", k1600Panel, 3, kStart, kTitled, QPoint(0, 120)},
        PlacementCase{"start_3x_under_a_panel_no_frame", k1600Panel, 3, kStart, kBare, QPoint(0, 120)},
        PlacementCase{"start_2x_under_a_panel_fits", k1600Panel, 2, kStart, kTitled, std::nullopt},
        PlacementCase{"play_2x_on_a_second_screen", {1920, 0, 1600, 1200}, 2, kPlay, kTitled, QPoint(1920, 0)},
        PlacementCase{"play_1x_on_1280x1024_fits", {0, 0, 1280, 1024}, 1, kPlay, kTitled, std::nullopt},
        PlacementCase{"play_1x_on_1024x768_fits", {0, 0, 1024, 768}, 1, kPlay, kTitled, std::nullopt},
        // The client area fits, the frame does not: the title bar stays.
        PlacementCase{"play_1x_frame_too_tall", {0, 0, 1024, 670}, 1, kPlay, kTitled, QPoint(0, 0)},
        PlacementCase{"play_1x_exactly_the_screen_no_frame", {0, 0, 1016, 657}, 1, kPlay, kBare, std::nullopt},
        PlacementCase{"play_1.5x_on_1366x768", {0, 0, 1366, 768}, 1.5, kPlay, kTitled, QPoint(0, 0)},
        PlacementCase{"start_1.5x_on_1366x768_fits", {0, 0, 1366, 768}, 1.5, kStart, kTitled, std::nullopt},
        PlacementCase{"play_0.5x_on_800x600_fits", {0, 0, 800, 600}, 0.5, kPlay, kTitled, std::nullopt}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name;
    });

} // namespace
// The free area as Qt gives it: Qt 6.4 all in logical pixels, Qt 6.11
// with the offset in device pixels (a 120-pixel panel along the top of a
// 1600x1200 screen at 2x: 0,120 800x540 on a screen 800x600).
struct FreeAreaCase {
    const char* name;
    QRect whole, available;
    qreal ratio;
    QRect free;
};

void PrintTo(const FreeAreaCase& c, std::ostream* os) { *os << c.name; }

class FreeArea : public ::testing::TestWithParam<FreeAreaCase> {};

TEST_P(FreeArea, IsTheScreenLessItsPanelsInLogicalPixels)
{
    const FreeAreaCase& c = GetParam();
    EXPECT_EQ(freeArea(c.whole, c.available, c.ratio), c.free);
}

INSTANTIATE_TEST_SUITE_P(
    , FreeArea,
    ::testing::Values(
        FreeAreaCase{"whole_screen", {0, 0, 800, 600}, {0, 0, 800, 600}, 2, {0, 0, 800, 600}},
        FreeAreaCase{"panel_in_logical_pixels", {0, 0, 800, 600}, {0, 60, 800, 540}, 2, {0, 60, 800, 540}},
        FreeAreaCase{"panel_offset_in_device_pixels", {0, 0, 800, 600}, {0, 120, 800, 540}, 2, {0, 60, 800, 540}},
        FreeAreaCase{"left_panel_offset_at_3x", {0, 0, 533, 400}, {120, 0, 493, 400}, 3, {40, 0, 493, 400}},
        FreeAreaCase{"second_screen_at_2x", {1920, 0, 800, 600}, {1920, 120, 800, 540}, 2, {1920, 60, 800, 540}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace rollumo::test
