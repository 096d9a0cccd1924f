// The game-over screen `frmgameover`: the rank text, the winner variant
// and the growing title.
#pragma once

#include "shell/screen.h"

#include <optional>

namespace rollumo {

struct GameOverControls {
    Label lblgameover;
    CommandButton cmdquit, cmdmain;
    Label Label1, lblrank, lblwinner;
    Timer Timer1;
};

class GameOverScreen final : public Screen {
public:
    explicit GameOverScreen(Program& program) : Screen(program, ScreenId::frmgameover) {}

    const ScreenLook& look() const override;
    std::span<const ControlRef> layoutControls() const override;
    GameOverControls& c() { return *c_; }

    void Form_Load() override;
    void Timer1_Timer();
    void cmdmain_Click();
    void cmdquit_Click();

    static const GameOverControls& layout();

protected:
    void create() override;
    void destroy() override { c_.reset(); }
    void onClick(std::string_view control) override;
    void onTimer(std::string_view timer) override;

private:
    std::optional<GameOverControls> c_;
};

// The rank text that a final score and level earn ("" for none).
std::string_view rankText(i16 score, i16 level);

} // namespace rollumo
