/*
 * Builds the start form and turns its clicks into moves between screens. Play! stores the chosen
 * difficulty in the session's game state and then swaps this screen for the game; without a
 * choice, a message box asks for one and the screen stays. Help opens without unloading this
 * screen, and Quit unloads the screens before it ends the program.
 */
#include "screens/start_screen.h"

#include "shell/difficulty.h"
#include "shell/session.h"

#include <string>

namespace rollumo {

namespace {

using namespace colors;
constexpr std::string_view kSans = faces::sansSerif;
constexpr int kExclamation = 48; // one OK button, warning icon

CommandButton menuButton(std::string caption, Geometry g)
{
    CommandButton b;
    static_cast<Geometry&>(b) = g;
    b.Caption = std::move(caption);
    b.BackColor = green;
    b.font = {kSans, 13.5f, true, true};
    return b;
}

// The options share a left edge and a size; only the top, caption and colour vary.
OptionButton option(std::string caption, Single top, Color fore)
{
    OptionButton o;
    static_cast<Geometry&>(o) = {120, top, 1335, 495};
    o.Caption = std::move(caption);
    o.ForeColor = fore;
    o.BackColor = black;
    return o;
}

StartControls makeLayout()
{
    StartControls c;
    c.Frame1 = {};
    static_cast<Geometry&>(c.Frame1) = {600, 240, 7095, 5175};
    c.Frame1.BackColor = black;
    c.cmdplay = menuButton("Play!", {2880, 3000, 1215, 495});
    c.cmdhelp = menuButton("Help", {720, 3960, 1215, 495});
    c.cmdquit = menuButton("Quit", {5160, 3960, 1215, 495});
    static_cast<Geometry&>(c.Label1) = {2040, 480, 2895, 975};
    c.Label1.Caption = "Rollumo";
    c.Label1.ForeColor = darkRed;
    c.Label1.BackColor = black;
    c.Label1.font = {faces::title, 36, true, false};
    c.Label1.align = Align::Center;
    static_cast<Geometry&>(c.Frame2) = {5640, 1080, 1575, 2775};
    c.Frame2.Caption = "Difficulty";
    c.Frame2.ForeColor = red;
    c.Frame2.BackColor = black;
    c.Frame2.font = {kSans, 13.5f, false, false};
    // The same index reads opt, kDifficulties and `fore`, so a fifth option needs an entry in
    // each.
    for (std::size_t i = 0; i < c.opt.size(); ++i) {
        static constexpr std::array<Color, 4> fore{green, yellow, red, magenta};
        // The tops are 360, 960, 1560 and 2160; the last option ends at 2160 + 495 = 2655, within
        // Frame2's height of 2775.
        c.opt[i] = option(std::string(kDifficulties[i].caption), 360 + 600 * static_cast<Single>(i), fore[i]);
    }
    return c;
}

} // namespace

std::vector<ControlRef> StartLayout::directory(StartControls& c)
{
    // Positions in the list below: Frame1 is entry 0 and Frame2 entry 5. An entry inserted before
    // Frame2 shifts it, and frame2 must follow.
    constexpr int frame1 = 0, frame2 = 5;
    return {
        {"Frame1", &c.Frame1},           {"cmdplay", &c.cmdplay, frame1}, {"cmdhelp", &c.cmdhelp, frame1},
        {"cmdquit", &c.cmdquit, frame1}, {"Label1", &c.Label1, frame1},   {"Frame2", &c.Frame2},
        {"opt(0)", &c.opt[0], frame2},   {"opt(1)", &c.opt[1], frame2},   {"opt(2)", &c.opt[2], frame2},
        {"opt(3)", &c.opt[3], frame2},
    };
}

const StartControls& StartLayout::controls()
{
    static const StartControls layout = makeLayout();
    return layout;
}

void StartScreen::onClick(std::string_view control)
{
    if (control == "cmdplay") cmdplay_Click();
    else if (control == "cmdhelp") cmdhelp_Click();
    else if (control == "cmdquit") cmdquit_Click();
}

void StartScreen::cmdplay_Click()
{
    Lifecycle& life = session_.lifecycle;
    // The first option that is set wins, and its index is the difficulty.
    for (std::size_t i = 0; i < c().opt.size(); ++i) {
        if (!c().opt[i].Value) continue;
        // The difficulty is applied before the game screen is shown, so the state already holds it
        // by then.
        applyDifficulty(session_.state, i);
        life.unload(*this);
        life.show(session_.screen(ScreenId::frmgame));
        return;
    }
    // Reached only when no option is set; the state and the screens are unchanged.
    life.messageBox("Please Select A Difficulty", "Difficulty", kExclamation);
}

void StartScreen::cmdhelp_Click()
{
    // This screen is not unloaded here; Okay on the help screen shows it again.
    session_.lifecycle.load(session_.screen(ScreenId::frmhelp));
    session_.lifecycle.show(session_.screen(ScreenId::frmhelp));
}

void StartScreen::cmdquit_Click()
{
    Lifecycle& life = session_.lifecycle;
    // The other screens are unloaded first, then this one, and end() comes last.
    life.unload(session_.screen(ScreenId::frmgame));
    life.unload(session_.screen(ScreenId::frmgameover));
    life.unload(*this);
    life.end();
}

} // namespace rollumo
