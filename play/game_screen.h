// The play screen `frmgame`: the arrow keys, the tick, the contact rules
// and the moving obstacles.
#pragma once

#include "play/contact_rects.h"
#include "play/playfield_layout.h"
#include "shell/game_state.h"
#include "shell/layout_screen.h"
#include "shell/random_source.h"

namespace rollumo {

// The ball's step per tick while an arrow key is held (twips).
inline constexpr i16 kBallStep = 50;

// Where a contact rule or the door puts things (twips).
namespace place {
inline constexpr Single level1StartLeft = 600, level1StartTop = 2640;
inline constexpr Single level2StartLeft = 2040, level2StartTop = 9000;
inline constexpr Single teleportLeft = 14160, teleportTop = 9120;
inline constexpr Single parkedSquareTop = 25000;
inline constexpr Single parkedExitTop = -1500;
inline constexpr Single doorLeft = 10680, doorTop = 3720;
// randnum's bounds for a falling ball put back above the top edge: its
// Top from respawnTopLow to the scale top, its Left across the field.
inline constexpr i32 respawnTopLow = -3000;
inline constexpr i32 respawnLeftLow = 6480, respawnLeftHigh = 13920;
} // namespace place

// A collected square lies parked at place::parkedSquareTop, out of play.
inline bool parked(const Geometry& square) { return square.Top == place::parkedSquareTop; }

// What ended the game in a tick, if anything did.
enum class GameEnd : std::uint8_t { None, Won, LivesOut };

// The play screen's whole changing state as one value: the game state it
// plays on, the random source, its controls and its own variables. A game
// position can be taken, copied and put back, so that a search tries its
// moves on the game itself.
struct PlayPosition {
    GameState state;
    RandomSource random;
    PlayfieldControls controls;
    i16 dx = 0, dy = 0, ticks = 0, fallspeed = 0;
};

class GameScreen final : public LayoutScreen<PlayfieldLayout> {
public:
    explicit GameScreen(Session& session);

    // The screen's scale: twips, origin at the top-left of the client area.
    Single ScaleTop() const { return 0; }
    Single ScaleHeight() const { return look().height; }

    // The play screen object's own variables; they outlive loads.
    i16 dx = 0;
    i16 dy = 0;
    i16 ticks = 0;
    i16 fallspeed = 0;

    void Form_Load() override;
    void Form_KeyDown(i16 KeyCode, i16 Shift) override;
    void Form_KeyUp(i16 KeyCode, i16 Shift) override;
    // The tick: its rules, then the game-over screen when they ended the game.
    void gametimer_Timer();
    // The rules of one tick, without the change of screen at the end: what
    // a search runs.
    GameEnd step();

    // Only while loaded. setPosition writes the session's game state and
    // random source too.
    PlayPosition position() const;
    void setPosition(const PlayPosition& p);

    // Contact rules. checkwall returns true when the contact won the game.
    bool checkwall(i16 index);
    void loselife();
    void addsquare();
    void gotolevel2();

    // Obstacles and falling balls.
    void moveobstacles();
    void dropballs();
    i32 randnum(i32 A, i32 B);

    // A wall's place or size was written from outside the game's own rules
    // (rollumo-sim's `set`): the tick must see it where it is now. Every
    // such writer calls this; the rules keep track of their own writes.
    void wallsMoved() { contactRects_.updateAll(c().wall); }

protected:
    void create() override;
    void onTimer(std::string_view timer) override;

private:
    // A rule moved wall i.
    void wallMoved(std::size_t i) { contactRects_.update(i, c().wall[i]); }
    void gameOver(GameEnd end);
    GameState& state() { return state_; }

    GameState& state_;
    ContactRects contactRects_;
};

} // namespace rollumo
