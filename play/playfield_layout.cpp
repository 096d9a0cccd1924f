/*
 * Builds the play screen's starting controls from a table of walls and a set of status labels, and
 * lists them by name for drawing. makeLayout() copies the table into a PlayfieldControls once, and
 * controls() hands out that one result. directory() pairs names with pointers into whichever
 * PlayfieldControls it is given. Row numbers in the table are the wall indexes that the contact
 * rules use, while the order in directory() is the order of drawing.
 */
#include "play/playfield_layout.h"

#include "shell/make_label.h"

#include <initializer_list>
#include <string>

namespace rollumo {

namespace {

using namespace colors;

// One wall as a game begins, in twips. The colour is a rule as well as a look: checkwall decides
// by BackColor and level, so a green wall costs a life in level 1 and an olive one counts as a
// square.
struct WallRow {
    Single left, top, width, height;
    Color color;
    ShapeLook look;
    bool shown;
};

constexpr ShapeLook opaque(Color border) { return {Outline::Rectangle, Fill::Opaque, 0, Border::Colored, border}; }
constexpr ShapeLook oval(Color border) { return {Outline::Oval, Fill::Opaque, 0, Border::Colored, border}; }
constexpr ShapeLook opaqueDefault{Outline::Rectangle, Fill::Opaque, 0, Border::Default, 0};
constexpr ShapeLook ovalDefault{Outline::Oval, Fill::Opaque, 0, Border::Default, 0};

// clang-format off
constexpr std::array<WallRow, kWallCount> kWalls{{
    /*  0 */ {0, 1560, 15255, 495, green, opaque(green), true},
    /*  1 */ {1680, 2040, 615, 3735, green, {Outline::Rectangle, Fill::Solid, green, Border::Colored, green}, true},
    /*  2 */ {0, 7080, 2895, 495, green, opaque(green), true},
    /*  3 */ {3960, 2040, 615, 5535, green, opaque(green), true},
    /*  4 */ {3960, 7560, 615, 2295, green, opaque(green), true},
    /*  5 */ {4560, 4800, 975, 495, green, opaque(green), true},
    /*  6 */ {6960, 4800, 2775, 495, green, opaque(green), true},
    /*  7 */ {7680, 5280, 615, 4575, green, opaque(green), true},
    /*  8 */ {9240, 7080, 4335, 495, green, opaque(green), true},
    /*  9 */ {12960, 3720, 615, 3855, green, opaque(green), true},
    /* 10 */ {12960, 3240, 2295, 495, green, opaque(green), true},
    /* 11 */ {8280, 3240, 3015, 495, green, opaque(green), true},
    /* 12 */ {7680, 3240, 615, 1575, green, opaque(green), true},
    /* 13 */ {5520, 2160, 1455, 1095, green, {Outline::Rectangle, Fill::VerticalLines, green, Border::None, 0}, true},
    /* 14 */ {8400, 6120, 735, 855, green, opaque(green), true},
    /* 15 */ {10560, 7680, 495, 495, green, oval(green), true},
    /* 16 */ {9720, 9240, 495, 495, green, oval(green), true},
    /* 17 */ {11400, 9240, 495, 495, green, oval(green), true},
    /* 18 */ {12240, 7680, 495, 495, green, oval(green), true},
    /* 19 */ {3360, 2280, 495, 495, green, {Outline::RoundedRectangle, Fill::Opaque, 0, Border::Colored, black}, true},
    /* 20 */ {13080, 9240, 495, 495, green, oval(green), true},
    /* 21 */ {1680, 6360, 255, 255, olive, opaqueDefault, true},
    /* 22 */ {360, 7920, 255, 255, olive, opaque(black), true},
    /* 23 */ {7200, 4320, 255, 255, olive, opaqueDefault, true},
    /* 24 */ {6960, 9360, 255, 255, olive, opaqueDefault, true},
    /* 25 */ {8640, 3960, 255, 255, olive, opaqueDefault, true},
    /* 26 */ {11160, 6480, 255, 255, olive, opaque(black), true},
    /* 27 */ {11520, 8520, 255, 255, olive, opaqueDefault, true},
    /* 28 */ {14760, 2520, 255, 255, olive, opaqueDefault, true},
    /* 29 */ {0, 0, 15, 10215, grey, opaque(grey), false},
    /* 30 */ {120, 9960, 15135, 15, grey, opaque(grey), false},
    /* 31 */ {15240, 0, 15, 9855, grey, opaque(grey), false},
    /* 32 */ {13560, 3720, 1695, 1095, darkBlue, opaqueDefault, true},
    /* 33 */ {4080, 7560, 495, 2535, red, opaque(red), false},
    /* 34 */ {0, 8160, 3255, 495, red, opaque(red), false},
    /* 35 */ {4080, 7080, 2175, 495, red, opaque(red), false},
    /* 36 */ {5760, 5400, 495, 1695, red, opaque(red), false},
    /* 37 */ {4440, 5400, 1455, 495, red, opaque(red), false},
    /* 38 */ {3960, 2400, 495, 3495, red, opaque(red), false},
    /* 39 */ {2760, 1560, 495, 855, red, opaque(red), false},
    /* 40 */ {1080, 1920, 1695, 495, red, opaque(red), false},
    /* 41 */ {1080, 2400, 495, 1215, red, opaque(red), false},
    /* 42 */ {1080, 3600, 2175, 495, red, opaque(red), false},
    /* 43 */ {2760, 4080, 495, 4095, red, opaque(red), false},
    /* 44 */ {2760, 1080, 1935, 495, red, opaque(red), false},
    /* 45 */ {5160, 6360, 255, 255, magenta, opaqueDefault, false},
    /* 46 */ {4440, 1560, 1335, 975, orange, opaque(orange), false},
    /* 47 */ {4080, 1560, 135, 855, darkGreen, opaque(black), false},
    /* 48 */ {7080, 2520, 855, 855, red, ovalDefault, false},
    /* 49 */ {7920, 5040, 855, 855, red, ovalDefault, false},
    /* 50 */ {10440, 6840, 855, 855, red, ovalDefault, false},
    /* 51 */ {12840, 360, 855, 855, red, ovalDefault, false},
    /* 52 */ {12840, 5640, 855, 855, red, ovalDefault, false},
    /* 53 */ {11400, 3840, 855, 855, red, ovalDefault, false},
    /* 54 */ {11760, 8520, 855, 855, red, ovalDefault, false},
    /* 55 */ {6720, 7920, 855, 855, red, ovalDefault, false},
}};
// clang-format on

Label statusLabel(std::string caption, Geometry g, Color fore, Single size, Align align, Color back = black,
                  bool bold = false)
{
    return makeLabel(std::move(caption), g, fore, {faces::sansSerif, size, bold, false}, align, back);
}

PlayfieldControls makeLayout()
{
    PlayfieldControls c;
    for (std::size_t i = 0; i < kWallCount; ++i) {
        // Row i becomes wall(i), so inserting or moving a row shifts the indexes after it: row 32
        // must stay the dark blue exit that walls::exit names, and rows 48 to 55 the falling
        // balls.
        const WallRow& r = kWalls[i];
        Shape& w = c.wall[i];
        w.Left = r.left;
        w.Top = r.top;
        w.Width = r.width;
        w.Height = r.height;
        w.BackColor = r.color;
        // Hiding a wall does not take it out of play, as checkwall never reads Visible. The hidden
        // red walls do nothing in level 1 because their rule asks for level 2, while the hidden
        // grey lines cost a life in either level.
        w.Visible = r.shown;
        w.look = r.look;
    }
    // 600 and 2640 repeat place::level1StartLeft and level1StartTop, where loselife puts the ball
    // back in level 1, so change both together.
    c.shpball = {{600, 2640, 495, 495}, red, true, ovalDefault};
    // Its white BackColor is never drawn: only the orange border shows.
    c.shpteleport = {
        {13200, 8760, 1575, 975}, white, false, {Outline::Rectangle, Fill::None, 0, Border::Colored, orange}};

    constexpr Align L = Align::Left, C = Align::Center;
    c.label5 = statusLabel("Squares Collected:", {240, 240, 2535, 495}, yellow, 13.5f, L);
    c.lblsquares = statusLabel("", {2880, 240, 495, 495}, yellow, 13.5f, C);
    c.Label1 = statusLabel("Score:", {240, 840, 1335, 495}, red, 13.5f, L);
    c.lblscore = statusLabel("", {1080, 840, 735, 495}, red, 13.5f, C);
    c.Label4 = statusLabel("Time:", {6240, 120, 975, 495}, yellow, 18, L);
    // The caption is itself the counter: step() reads it back as a number and adds 1 every 100
    // ticks, so it must start as a plain number. At 64 ticks a second it grows about every 1.56
    // seconds.
    c.lbltime = statusLabel("1", {7320, 120, 1215, 495}, yellow, 18, L);
    c.Label3 = statusLabel("Lives:", {6240, 720, 975, 495}, red, 18, L);
    c.lbllives = statusLabel("", {7200, 720, 615, 375}, red, 18, C);
    c.Label6 = statusLabel("Level", {9360, 360, 1215, 615}, blue, 24, C);
    c.lbllevel = statusLabel("", {10680, 360, 1215, 495}, blue, 24, L);
    // Lies on the exit, wall 32, and leaves with it: entering level 2 sets the Top of both to
    // parkedExitTop.
    c.lbllevel2 = statusLabel("Level 2", {13800, 3960, 1215, 495}, green, 13.5f, C, darkBlue, true);
    // Lies inside the orange goal, wall 46, and takes its colour as back: it spans 4560 to 5655
    // across, the wall 4440 to 5775. It stays hidden until gotolevel2 shows both.
    c.lbllevel3 = statusLabel("level 3", {4560, 1800, 1095, 495}, red, 13.5f, C, orange, true);
    c.lbllevel3.Visible = false;
    for (Label* value : {&c.lblscore, &c.lbllives, &c.lbllevel}) value->announced = true;
    // These are the names as directory() spells them, capitals included: label5 but Label1.
    c.lblsquares.captionedBy = "label5";
    c.lblscore.captionedBy = "Label1";
    c.lbltime.captionedBy = "Label4";
    c.lbllives.captionedBy = "Label3";
    c.lbllevel.captionedBy = "Label6";
    c.gametimer = {1, true};
    return c;
}

const std::array<std::string, kWallCount>& wallNames()
{
    // Built on the first call and kept for the rest of the run, so the strings outlive any list
    // that directory() makes from them.
    static const auto names = [] {
        std::array<std::string, kWallCount> n;
        for (std::size_t i = 0; i < kWallCount; ++i) n[i] = "wall(" + std::to_string(i) + ")";
        return n;
    }();
    return names;
}

} // namespace

const PlayfieldControls& PlayfieldLayout::controls()
{
    // Built once, on first use, and const, so callers cannot change the starting state through the
    // reference.
    static const PlayfieldControls layout = makeLayout();
    return layout;
}

// The pointers lead into c, so the list is good only while c stays alive and in place.
std::vector<ControlRef> PlayfieldLayout::directory(PlayfieldControls& c)
{
    const auto& wn = wallNames();
    // Each of the 56 walls appears once below, by drawing depth and not by index. Later entries
    // are painted over earlier ones: lbllevel3 follows wall 46 so that its text shows on the goal,
    // and wall 10 and the falling balls come after the ball.
    auto w = [&](std::size_t i) { return ControlRef{wn[i], &c.wall[i]}; };
    // A line per group of the drawing order.
    // clang-format off
    return {
        w(0), w(1), w(2), w(3), w(19), w(13), w(5), w(6), w(12), w(7), w(21),
        {"label5", &c.label5}, {"Label1", &c.Label1}, {"lblscore", &c.lblscore},
        {"lblsquares", &c.lblsquares},
        w(4), w(22), w(11), w(9), w(8), w(14),
        {"Label3", &c.Label3}, {"lbllives", &c.lbllives}, {"Label4", &c.Label4},
        {"lbltime", &c.lbltime},
        w(24), w(23), w(28), w(25), w(32), w(30), w(16), w(15), w(17), w(18), w(20),
        w(27), w(26), w(29), w(31),
        {"lbllevel2", &c.lbllevel2},
        w(33), w(43), w(35), w(36), w(37), w(38), w(42), w(39), w(40), w(41), w(34),
        {"Label6", &c.Label6}, {"lbllevel", &c.lbllevel},
        w(44), w(45), w(46),
        {"lbllevel3", &c.lbllevel3},
        w(47),
        {"shpball", &c.shpball},
        w(10),
        {"shpteleport", &c.shpteleport},
        w(48), w(49), w(50), w(51), w(52), w(53), w(55), w(54),
        {"gametimer", &c.gametimer},
    };
    // clang-format on
}

} // namespace rollumo
