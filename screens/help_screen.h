// The help screen `frmhelp`: how to play, how to win, and Okay.
#pragma once

#include "shell/screen.h"

#include <optional>

namespace rollumo {

struct HelpControls {
    CommandButton cmdokay;
    Label Label1, Label2, Label3, Label4, Label5;
};

class HelpScreen final : public Screen {
public:
    explicit HelpScreen(Program& program) : Screen(program, ScreenId::frmhelp) {}

    const ScreenLook& look() const override;
    std::span<const ControlRef> layoutControls() const override;
    HelpControls& c() { return *c_; }

    void cmdokay_Click();

    static const HelpControls& layout();

protected:
    void create() override;
    void destroy() override { c_.reset(); }
    void onClick(std::string_view control) override;

private:
    std::optional<HelpControls> c_;
};

} // namespace rollumo
