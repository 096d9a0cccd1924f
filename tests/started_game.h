// A game in a headless host, played to the start of level 1 at a
// difficulty (Easy unless told): where the solver's tests begin.
#pragma once

#include "script/headless_host.h"
#include "solve/route_script.h"

#include <cstddef>
#include <sstream>

namespace rollumo::test {

struct StartedGame {
    std::ostringstream events;
    HeadlessHost host{events};
    Program program{host};

    explicit StartedGame(std::size_t option = 0) { solve::playToStart(program, option); }
    PlayfieldControls& c() { return program.frmgame.c(); }
    // Wall i moved and sized to g, for a layout built by hand.
    void place(std::size_t i, Geometry g) { static_cast<Geometry&>(c().wall[i]) = g; }
};

} // namespace rollumo::test
