/*
 * Lays out a page of instructions with one button, and goes back to the start screen when that is
 * clicked. The layout is built once and handed out as a constant; directory() pairs the controls
 * of a given set with their names, and onClick picks the handler by such a name.
 */
#include "screens/help_screen.h"

#include "shell/make_label.h"
#include "shell/session.h"

#include <string>

namespace rollumo {

namespace {

using namespace colors;
constexpr std::string_view kSans = faces::sansSerif;

HelpControls makeLayout()
{
    HelpControls c;
    // Assigns the Geometry base alone, so the button's other members keep their defaults until set
    // below.
    static_cast<Geometry&>(c.cmdokay) = {3120, 3960, 1215, 495};
    c.cmdokay.Caption = "Okay";
    c.cmdokay.BackColor = red;
    const Font body{kSans, 9.75f, false, false};
    const Font heading{kSans, 13.5f, false, false};
    c.Label1 = makeLabel("Move the red ball throughout the maze, and avoid hitting any obsticles or walls. "
                         "As you make your way through the maze, Collect all of the yellow squares. ",
                         {240, 840, 6735, 1215}, green, body);
    c.Label2 = makeLabel("How To Play:", {240, 240, 1695, 495}, green, heading);
    c.Label3 = makeLabel("How To Win:", {240, 2160, 1695, 495}, red, heading);
    c.Label4 = makeLabel("To beat the game you must make your way through the maze without touching any "
                         "obsticles or walls. If you do your, lives will decrease until all of them are "
                         "gone.  Enjoy!!",
                         {240, 2640, 6735, 1095}, darkRed, body);
    c.Label5 = makeLabel("Programmed By: Quenndal", {4800, 4560, 2415, 255}, magenta, Font{});
    return c;
}

} // namespace

std::vector<ControlRef> HelpLayout::directory(HelpControls& c)
{
    return {
        {"cmdokay", &c.cmdokay}, {"Label1", &c.Label1}, {"Label2", &c.Label2},
        {"Label3", &c.Label3},   {"Label4", &c.Label4}, {"Label5", &c.Label5},
    };
}

const HelpControls& HelpLayout::controls()
{
    // Built at the first call and shared by every later one.
    static const HelpControls layout = makeLayout();
    return layout;
}

void HelpScreen::onClick(std::string_view control)
{
    if (control == "cmdokay") cmdokay_Click();
}

void HelpScreen::cmdokay_Click()
{
    // The start screen goes up before this one is unloaded, so the player is not left between the
    // two.
    session_.lifecycle.show(session_.screen(ScreenId::frmstart));
    session_.lifecycle.unload(*this);
}

} // namespace rollumo
