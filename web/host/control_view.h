// What the page is told of one control: its kind, its box in CSS pixels
// at scale 1 (15 twips to the pixel, both edges rounded, as the desktop
// draws it) and its look. Two views compare equal when the page would
// draw the same.
#pragma once

#include "shell/controls.h"

#include <span>
#include <string>

namespace rollumo {

struct ControlView {
    enum class Kind : std::uint8_t { Shape, Label, Button, Option, Frame, Timer };
    Kind kind = Kind::Timer;
    int container = -1;
    int x = 0, y = 0, w = 0, h = 0;
    bool visible = false;
    bool enabled = true;
    bool value = false;
    bool announced = false; // a label whose changes a screen reader is told
    Color back = 0, fore = 0;
    ShapeLook shape;
    Font font;
    Align align = Align::Left;
    std::string caption;
    std::string spoken; // a label as assistive technology reads it: "Lives: 5"

    bool operator==(const ControlView& other) const;
};

ControlView viewOf(const ControlRef& control, std::span<const ControlRef> screen);

// The view as a JSON object, its name and index added.
void appendJson(std::string& out, const ControlView& view, std::string_view name, std::size_t index);

// The rounding of a twips position to whole pixels.
int twipsToPixels(double twips);

} // namespace rollumo
