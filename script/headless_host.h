// A host without windows: it writes every screen event, message box and
// the end of the program as a line of text, and answers every box OK.
#pragma once

#include "shell/host.h"

#include <ostream>

namespace rollumo {

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(std::ostream& out) : out_(out) {}

    void screenLoaded(Screen& screen) override;
    void screenShown(Screen& screen) override;
    void screenUnloaded(Screen& screen) override;
    void messageBox(std::string_view text, std::string_view title, int style) override;
    void repaint() override {}
    void programEnded() override;
    void fatalError(std::string_view message) override;

private:
    std::ostream& out_;
};

} // namespace rollumo
