/*
 * Lays out the controls that tell the player the game is over, and handles their events. onClick
 * and onTimer get a control's name and pass on to the handler for it. Form_Load starts the title's
 * growth and writes the rank for the session's score and level; showWinner swaps the title and the
 * rank text, so it has to run after Form_Load, which could write a rank over its own. The buttons
 * leave through the session's lifecycle.
 */
#include "screens/gameover_screen.h"

#include "shell/make_label.h"
#include "shell/session.h"

#include <string>

namespace rollumo {

namespace {

using namespace colors;
constexpr std::string_view kSans = faces::sansSerif;
constexpr Single kTitleGrowth = 10; // points per tick of Timer1

CommandButton button(std::string caption, Geometry g, Color back)
{
    CommandButton b;
    static_cast<Geometry&>(b) = g;
    b.Caption = std::move(caption);
    b.BackColor = back;
    b.font = {kSans, 9.75f, false, false};
    return b;
}

GameOverControls makeLayout()
{
    GameOverControls c;
    const Font rankFont{kSans, 12, false, false};
    c.lblgameover = makeLabel("Game Over", {600, 720, 7455, 1455}, red, Font{}, Align::Center);
    c.cmdquit = button("Quit Game", {5040, 4680, 1215, 495}, red);
    c.cmdmain = button("Main Menu", {2040, 4680, 1215, 495}, darkBlue);
    c.Label1 = makeLabel("Your Rank:", {2880, 2760, 1455, 495}, yellow, rankFont, Align::Left);
    c.lblrank = makeLabel("", {4320, 2760, 2535, 735}, red, rankFont, Align::Left);
    c.lblwinner = makeLabel("Winner ", {840, 480, 6855, 1575}, red, Font{}, Align::Center);
    c.lblwinner.Visible = false;
    c.lblrank.announced = true;
    c.lblrank.captionedBy = "Label1";
    c.Timer1 = {500, false};
    return c;
}

} // namespace

// The entries hold addresses inside `c`, so they serve only while that object stays where it is.
std::vector<ControlRef> GameOverLayout::directory(GameOverControls& c)
{
    return {
        {"lblgameover", &c.lblgameover}, {"cmdquit", &c.cmdquit},     {"cmdmain", &c.cmdmain}, {"Label1", &c.Label1},
        {"lblrank", &c.lblrank},         {"lblwinner", &c.lblwinner}, {"Timer1", &c.Timer1},
    };
}

// Above 10 a text belongs to an exact score: 20 has one, while 15 and 100 fall to the default and
// give an empty string.
std::string_view rankText(i16 score, i16 level)
{
    if (score <= 10) return "Squintlow";
    switch (score) {
    case 20: return "How many Fingers do you have ?";
    case 30: return "You Suck";
    case 40: return "Chedder Nuke";
    case 50: return "Getting better";
    case 60: return "You Showed Heart";
    case 70: return "Good Job";
    case 80: return level == 2 ? "At Least You Made It To Level 2" : "Unlucky";
    case 90: return "Unreal";
    default: return "";
    }
}

const GameOverControls& GameOverLayout::controls()
{
    static const GameOverControls layout = makeLayout();
    return layout;
}

void GameOverScreen::onClick(std::string_view control)
{
    if (control == "cmdmain") cmdmain_Click();
    else if (control == "cmdquit") cmdquit_Click();
}

void GameOverScreen::onTimer(std::string_view timer)
{
    if (timer == "Timer1") Timer1_Timer();
}

void GameOverScreen::Form_Load()
{
    c().Timer1.Enabled = true;
    // With no rank text, as for a score of 100, the caption stays as it was, which is empty from
    // the layout.
    const GameState& s = session_.state;
    if (const std::string_view rank = rankText(s.score, s.level); !rank.empty())
        c().lblrank.Caption = std::string(rank);
}

void GameOverScreen::showWinner()
{
    GameOverControls& k = c();
    k.lblwinner.Visible = true;
    k.lblgameover.Visible = false;
    k.lblrank.Caption = "Delicious";
}

// Both titles grow, the hidden one too, so the tick need not know which is showing. The winner's
// title is laid out red and turns green at the first tick.
void GameOverScreen::Timer1_Timer()
{
    GameOverControls& k = c();
    // The size is read back every tick: the text system may have held it.
    k.lblgameover.font.setSize(addSingle(k.lblgameover.font.size, kTitleGrowth));
    k.lblgameover.ForeColor = red;
    k.lblwinner.font.setSize(addSingle(k.lblwinner.font.size, kTitleGrowth));
    k.lblwinner.ForeColor = brightGreen;
}

void GameOverScreen::cmdmain_Click()
{
    Lifecycle& life = session_.lifecycle;
    life.load(session_.screen(ScreenId::frmstart));
    life.show(session_.screen(ScreenId::frmstart));
    life.unload(session_.screen(ScreenId::frmgame));
    life.unload(*this);
}

void GameOverScreen::cmdquit_Click()
{
    // `life` refers to the session's object, so end() can follow the unloading of this screen
    // without reading a member of it.
    Lifecycle& life = session_.lifecycle;
    life.unload(session_.screen(ScreenId::frmgame));
    life.unload(session_.screen(ScreenId::frmstart));
    life.unload(*this);
    life.end();
}

} // namespace rollumo
