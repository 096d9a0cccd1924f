// The help screen `frmhelp`: how to play, how to win, and Okay.
#pragma once

#include "shell/layout_screen.h"

namespace rollumo {

struct HelpControls {
    CommandButton cmdokay;
    Label Label1, Label2, Label3, Label4, Label5;
};

struct HelpLayout {
    using Controls = HelpControls;
    static constexpr ScreenLook kLook{"frmhelp", "Help", 7305, 4980, colors::black};
    static const HelpControls& controls();
    static std::vector<ControlRef> directory(HelpControls& c);
};

class HelpScreen final : public LayoutScreen<HelpLayout> {
public:
    explicit HelpScreen(Session& session) : LayoutScreen(session, ScreenId::frmhelp) {}

    void cmdokay_Click();

protected:
    void onClick(std::string_view control) override;
};

} // namespace rollumo
