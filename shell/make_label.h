// A label as the layouts write one: its caption in a box, in a colour and
// font, on black unless told.
#pragma once

#include "shell/color.h"
#include "shell/controls.h"

#include <string>
#include <utility>

namespace rollumo {

inline Label makeLabel(std::string caption, Geometry g, Color fore, Font font, Align align = Align::Left,
                       Color back = colors::black)
{
    Label l;
    static_cast<Geometry&>(l) = g;
    l.Caption = std::move(caption);
    l.ForeColor = fore;
    l.BackColor = back;
    l.font = font;
    l.align = align;
    return l;
}

} // namespace rollumo
