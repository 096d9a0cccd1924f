// The names that rollumo-sim reads and writes: game-state variables, the
// play screen's own variables, screen states and the properties of every
// control of the layouts. A name is resolved once, when its script line is
// read; reading or writing it later is a direct access.
#pragma once

#include "program/program.h"
#include "shell/result.h"

#include <string>
#include <string_view>

namespace rollumo {

enum class Property : std::uint8_t {
    Left,
    Top,
    Width,
    Height,
    BackColor,
    ForeColor,
    Visible,
    Caption,
    FontSize,
    Value,
    Enabled,
    Interval,
};

struct Target {
    enum class Kind : std::uint8_t { GameVar, GameScreenVar, ScreenState, ScaleTop, ScaleHeight, Control };
    Kind kind;
    std::string name; // as written in the script
    i16 GameState::*gameVar = nullptr;
    i16 GameScreen::*screenVar = nullptr;
    ScreenId screen = ScreenId::frmstart;
    std::size_t control = 0;
    Property property = Property::Left;
};

// Resolves a name, or says why it is not one.
Result<Target> resolve(Program& program, std::string_view name);

// The value as rollumo-sim prints it; fails when the screen that holds it
// is not loaded.
Result<std::string> readValue(Program& program, const Target& target);

// Writes a value given as script text; fails when it does not parse or
// fit, or the screen is not loaded.
Result<void> writeValue(Program& program, const Target& target, std::string_view text);

// One line of JSON: screen states, every variable, and every property of
// every control of every loaded screen.
std::string dumpJson(Program& program);

} // namespace rollumo
