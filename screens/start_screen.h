// The start screen `frmstart`: the title, the difficulty choice, Play!,
// Help and Quit.
#pragma once

#include "shell/layout_screen.h"

#include <array>

namespace rollumo {

struct StartControls {
    Frame Frame1;
    CommandButton cmdplay, cmdhelp, cmdquit;
    Label Label1;
    Frame Frame2;
    // opt[i] carries the caption of kDifficulties[i], and cmdplay_Click passes i on as the
    // difficulty, so the order matters.
    std::array<OptionButton, 4> opt;
};

struct StartLayout {
    using Controls = StartControls;
    static constexpr ScreenLook kLook{"frmstart", "Main Screen", 8325, 5745, colors::black};
    static const StartControls& controls();
    // The entries point into `c`, and frames are referred to by their position in the list.
    static std::vector<ControlRef> directory(StartControls& c);
};

class StartScreen final : public LayoutScreen<StartLayout> {
public:
    explicit StartScreen(Session& session) : LayoutScreen(session, ScreenId::frmstart) {}

    // Leaves this screen only if a difficulty is chosen.
    void cmdplay_Click();
    void cmdhelp_Click();
    void cmdquit_Click();

protected:
    // Names without a handler are ignored.
    void onClick(std::string_view control) override;
};

} // namespace rollumo
