// What a touch does: decided by the touched wall's colour and the level.
#include "play/game_screen.h"

#include "shell/intersect_rect.h"
#include "shell/session.h"

namespace rollumo {

namespace {
// step() moves the door when the score is exactly 20, at the second square; with 15 points the
// score would go from 15 to 30 and miss it.
constexpr i16 kPointsPerSquare = 10;

bool isDeadlyLevel2Extra(Color c)
{
    return c == colors::blue || c == colors::pink || c == colors::yellow || c == colors::brightGreen;
}
} // namespace

bool GameScreen::checkwall(i16 index)
{
    PlayfieldControls& k = c();
    GameState& s = state();
    Shape& w = k.wall[static_cast<std::size_t>(index)];
    const Rect32 ball = contactRect(k.shpball);
    const Rect32 wall = contactRect(w);
    if (!IntersectRect(ball, wall)) return false;

    // The rules are tested in order, each reading the colour and the level
    // afresh; no effect changes a colour, so at most one acts.
    //
    // A collected square is parked below the field, where a ball that goes
    // round the field in level 2 could still touch it: once parked it counts
    // no more, so a game keeps its 10 squares and its one extra life.
    if (w.BackColor == colors::green && s.level == 1) loselife();
    if (w.BackColor == colors::olive && s.level == 1 && !parked(w)) {
        w.Top = place::parkedSquareTop;
        wallMoved(static_cast<std::size_t>(index));
        addsquare();
    }
    if (w.BackColor == colors::grey) loselife();
    if (w.BackColor == colors::darkBlue) {
        gotolevel2();
        s.level = 2;
        k.wall[walls::roundedObstacle].Visible = true;
        k.wall[walls::exit].Top = place::parkedExitTop;
        wallMoved(walls::exit);
    }
    if (w.BackColor == colors::red && s.level == 2) loselife();
    if (w.BackColor == colors::magenta && s.level == 2 && !parked(w)) {
        w.Top = place::parkedSquareTop;
        wallMoved(static_cast<std::size_t>(index));
        addsquare();
        s.lives = add16(s.lives, 1);
    }
    if (w.BackColor == colors::darkGreen && s.level == 2) {
        k.shpball.Top = place::teleportTop;
        k.shpball.Left = place::teleportLeft;
        k.shpteleport.Visible = true;
    }
    if (isDeadlyLevel2Extra(w.BackColor) && s.level == 2) loselife();
    if (w.BackColor == colors::orange && s.level == 2) {
        addsquare();
        return true; // won: the tick ends here and opens the game-over screen
    }
    return false;
}

void GameScreen::loselife()
{
    PlayfieldControls& k = c();
    if (state().level == 2) {
        k.shpball.Top = place::level2StartTop;
        k.shpball.Left = place::level2StartLeft;
    } else {
        k.shpball.Top = place::level1StartTop;
        k.shpball.Left = place::level1StartLeft;
    }
    // step() adds dx and dy after the contact loop, so a step left here would push the ball off
    // its start place at once.
    dy = 0;
    dx = 0;
    state().lives = sub16(state().lives, 1);
}

void GameScreen::addsquare()
{
    GameState& s = state();
    s.squares = add16(s.squares, 1);
    s.score = mul16(s.squares, kPointsPerSquare);
    c().lblscore.Caption = intText(s.score);
    c().lblsquares.Caption = intText(s.squares);
}

void GameScreen::gotolevel2()
{
    PlayfieldControls& k = c();
    // Only visibility changes for these walls, so their cached rectangles stay valid.
    for (std::size_t i = 0; i <= walls::level1Last; ++i) k.wall[i].Visible = false;
    for (std::size_t i = walls::level2First; i <= walls::last; ++i) k.wall[i].Visible = true;
    k.lbllevel3.Visible = true;
    k.lbllevel2.Top = place::parkedExitTop;
    k.shpball.Top = place::level2StartTop;
    k.shpball.Left = place::level2StartLeft;
}

} // namespace rollumo
