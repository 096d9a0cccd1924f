#include "qt/replay/ghost_view.h"

#include "program/program.h"
#include "qt/host/qt_host.h"

#include <iostream>

namespace rollumo {

GhostView::GhostView(QtHost& host, Program& live, std::unique_ptr<std::istream> script, std::string name)
    : host_(host), ghost_(live, std::move(script), std::cerr, std::move(name))
{
    const std::size_t ball = *live.frmgame.find("shpball");
    host_.setOverlays(ScreenId::frmgame, [this, &live, ball](std::vector<OverlayShape>& out) {
        // Always in the list, hidden when there is nothing to show, so the
        // list keeps its shape from frame to frame.
        OverlayShape ghost{ball, live.frmgame.c().shpball, kAlpha};
        ghost.shape.BackColor = kColor;
        if (const auto at = ghost_.ball()) {
            static_cast<Geometry&>(ghost.shape) = *at;
            ghost.shape.Visible = at->Visible;
        } else {
            ghost.shape.Visible = false;
        }
        out.push_back(ghost);
    });
}

GhostView::~GhostView() { host_.setOverlays(ScreenId::frmgame, {}); }

int GhostView::exitCode(int gameExitCode) const { return gameExitCode == 0 && ghost_.anyError() ? 2 : gameExitCode; }

} // namespace rollumo
