#include "play/game_screen.h"

#include "shell/intersect_rect.h"
#include "shell/session.h"
#include "shell/virtual_keys.h"

namespace rollumo {

namespace {
constexpr i16 kTicksPerTimeStep = 100;
} // namespace

GameScreen::GameScreen(Session& session) : LayoutScreen(session, ScreenId::frmgame), state_(session.state) {}

void GameScreen::create()
{
    LayoutScreen::create();
    wallsMoved();
}

void GameScreen::onTimer(std::string_view timer)
{
    if (timer == "gametimer") gametimer_Timer();
}

void GameScreen::Form_Load()
{
    GameState& s = state();
    s.level = 1;
    s.score = 0;
    ticks = 0;
    s.squares = 0;
    fallspeed = 40;
    // A new game never inherits the step of an arrow held at the end of
    // the last one.
    dx = 0;
    dy = 0;
}

void GameScreen::Form_KeyDown(i16 KeyCode, i16 /*Shift*/)
{
    if (KeyCode == vk::up) dy = -kBallStep;
    else if (KeyCode == vk::down) dy = kBallStep;
    else if (KeyCode == vk::left) dx = -kBallStep;
    else if (KeyCode == vk::right) dx = kBallStep;
}

void GameScreen::Form_KeyUp(i16 KeyCode, i16 /*Shift*/)
{
    if (KeyCode == vk::up || KeyCode == vk::down) dy = 0;
    else if (KeyCode == vk::left || KeyCode == vk::right) dx = 0;
}

void GameScreen::gametimer_Timer()
{
    if (const GameEnd end = step(); end != GameEnd::None) gameOver(end);
}

void GameScreen::gameOver(GameEnd end)
{
    // The game-over screen reads the final score and level in its load
    // handler, so it is loaded before the play screen goes.
    Lifecycle& life = session_.lifecycle;
    Screen& over = session_.screen(ScreenId::frmgameover);
    life.load(over);
    life.show(over);
    life.unload(*this);
    if (end == GameEnd::Won) session_.showWinner();
}

GameEnd GameScreen::step()
{
    GameState& s = state();
    PlayfieldControls& k = c();
    // Only the walls the ball may touch are tested: checkwall would make the
    // same overlap test first and do nothing for the others.
    Rect32 ball = contactRect(k.shpball);
    for (std::size_t i = contactRects_.next(ball, 0); i < kWallCount; i = contactRects_.next(ball, i + 1)) {
        if (checkwall(static_cast<i16>(i))) return GameEnd::Won; // the goal ends the tick at once
        ball = contactRect(k.shpball);                           // a rule may have moved the ball
    }

    k.shpball.Left = addSingle(k.shpball.Left, dx);
    k.shpball.Top = addSingle(k.shpball.Top, dy);

    if (s.score == 20) {
        k.wall[walls::door].Left = place::doorLeft;
        k.wall[walls::door].Top = place::doorTop;
        wallMoved(walls::door);
    }

    moveobstacles();

    k.lbllives.Caption = intText(s.lives);

    if (s.lives == 0) return GameEnd::LivesOut;

    ticks = add16(ticks, 1);
    if (ticks == kTicksPerTimeStep) {
        k.lbltime.Caption = doubleText(textToDouble(k.lbltime.Caption) + 1);
        ticks = 0;
    }

    k.lbllevel.Caption = intText(s.level);

    if (s.level == 2) {
        k.wall[walls::roundedObstacle].BackColor = colors::red;
        k.shpball.BackColor = colors::blue;
        dropballs();
    }
    return GameEnd::None;
}

PlayPosition GameScreen::position() const { return {state_, session_.random, c(), dx, dy, ticks, fallspeed}; }

void GameScreen::setPosition(const PlayPosition& p)
{
    state_ = p.state;
    session_.random = p.random;
    c() = p.controls;
    dx = p.dx;
    dy = p.dy;
    ticks = p.ticks;
    fallspeed = p.fallspeed;
    wallsMoved();
}

} // namespace rollumo
