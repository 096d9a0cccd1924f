// The whole program: the game state, the random source and the four
// screens, held together by the screen lifecycle. Both hosts run this.
#pragma once

#include "play/game_screen.h"
#include "screens/gameover_screen.h"
#include "screens/help_screen.h"
#include "screens/start_screen.h"
#include "shell/game_state.h"
#include "shell/lifecycle.h"
#include "shell/random_source.h"

namespace rollumo {

class Program {
public:
    explicit Program(Host& host);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GameState state;
    RandomSource random;

    StartScreen frmstart;
    HelpScreen frmhelp;
    GameScreen frmgame;
    GameOverScreen frmgameover;

    Lifecycle lifecycle;

    // Program start: show the start screen.
    Delivery start() { return lifecycle.start(frmstart); }

    Screen& screen(ScreenId id);
    Screen* screen(std::string_view name);
    std::array<Screen*, 4> screens() { return {&frmstart, &frmhelp, &frmgame, &frmgameover}; }
};

} // namespace rollumo
