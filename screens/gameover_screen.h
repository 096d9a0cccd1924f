// The game-over screen `frmgameover`: the rank text, the winner variant
// and the growing title.
#pragma once

#include "shell/layout_screen.h"

namespace rollumo {

struct GameOverControls {
    Label lblgameover;
    CommandButton cmdquit, cmdmain;
    Label Label1, lblrank, lblwinner;
    Timer Timer1;
};

struct GameOverLayout {
    using Controls = GameOverControls;
    static constexpr ScreenLook kLook{"frmgameover", "Game Over", 8295, 5400, colors::black};
    static const GameOverControls& controls();
    static std::vector<ControlRef> directory(GameOverControls& c);
};

class GameOverScreen final : public LayoutScreen<GameOverLayout> {
public:
    explicit GameOverScreen(Session& session) : LayoutScreen(session, ScreenId::frmgameover) {}

    void Form_Load() override;
    // After a win: the winner's title and the top rank text.
    void showWinner();
    void Timer1_Timer();
    void cmdmain_Click();
    void cmdquit_Click();

protected:
    void onClick(std::string_view control) override;
    void onTimer(std::string_view timer) override;
};

// The rank text that a final score and level earn ("" for none).
std::string_view rankText(i16 score, i16 level);

} // namespace rollumo
