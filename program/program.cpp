/*
 * Sets up the four screens on one session and finds them by id or by name.
 */
#include "program/program.h"

namespace rollumo {

Program::Program(Host& host) : Session(host), frmstart(*this), frmhelp(*this), frmgame(*this), frmgameover(*this)
{
    lifecycle.manage(screens());
}

Screen& Program::screen(ScreenId id)
{
    switch (id) {
    case ScreenId::frmstart: return frmstart;
    case ScreenId::frmhelp: return frmhelp;
    case ScreenId::frmgame: return frmgame;
    case ScreenId::frmgameover: return frmgameover;
    }
    // Reached only by an id outside the four cases, which gets the start screen.
    return frmstart;
}

Screen* Program::screen(std::string_view name)
{
    for (Screen* s : screens())
        if (s->name() == name) return s;
    return nullptr;
}

} // namespace rollumo
