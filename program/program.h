// The whole program: the four screens on one session, held together by
// the screen lifecycle. Both hosts run this.
#pragma once

#include "play/game_screen.h"
#include "screens/gameover_screen.h"
#include "screens/help_screen.h"
#include "screens/start_screen.h"
#include "shell/session.h"

#include <array>

namespace rollumo {

class Program final : public Session {
public:
    explicit Program(Host& host);

    StartScreen frmstart;
    HelpScreen frmhelp;
    GameScreen frmgame;
    GameOverScreen frmgameover;

    // Program start: show the start screen.
    Delivery start() { return lifecycle.start(frmstart); }
    // Every screen unloaded, a fresh start screen shown, as at the
    // program's start: how a player leaves a game they did not play (the
    // demo). Refused while a handler runs or once the program ended.
    Delivery backToStart() { return lifecycle.restart(frmstart); }

    Screen& screen(ScreenId id) override;
    Screen* screen(std::string_view name);
    // By id; a screen left out of the list fails to compile.
    std::array<Screen*, kScreenCount> screens()
    {
        return std::to_array<Screen*>({&frmstart, &frmhelp, &frmgame, &frmgameover});
    }

    void showWinner() override { frmgameover.showWinner(); }
};

} // namespace rollumo
