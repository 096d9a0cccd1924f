// The start screen `frmstart`: the title, the difficulty choice, Play!,
// Help and Quit.
#pragma once

#include "shell/screen.h"

#include <array>
#include <optional>

namespace rollumo {

struct StartControls {
    Frame Frame1;
    CommandButton cmdplay, cmdhelp, cmdquit;
    Label Label1;
    Frame Frame2;
    std::array<OptionButton, 4> opt;
};

class StartScreen final : public Screen {
public:
    explicit StartScreen(Program& program) : Screen(program, ScreenId::frmstart) {}

    const ScreenLook& look() const override;
    std::span<const ControlRef> layoutControls() const override;
    StartControls& c() { return *c_; }

    void cmdplay_Click();
    void cmdhelp_Click();
    void cmdquit_Click();

    static const StartControls& layout();

protected:
    void create() override;
    void destroy() override { c_.reset(); }
    void onClick(std::string_view control) override;

private:
    std::optional<StartControls> c_;
};

} // namespace rollumo
