// A screen: a top-level window declared as data (controls with their
// starting properties) plus event handlers. The screen object lives for the
// whole run; loading gives it fresh controls from its layout, unloading
// takes them away.
#pragma once

#include "shell/controls.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rollumo {

class Session;

enum class ScreenId : std::uint8_t { frmstart, frmhelp, frmgame, frmgameover };
// How many screens there are, the last id's number plus one: the size of
// every table with a place for each screen, by its id.
inline constexpr std::size_t kScreenCount = static_cast<std::size_t>(ScreenId::frmgameover) + 1;

struct ScreenLook {
    std::string_view name;
    std::string_view caption;
    Single width; // client area, twips
    Single height;
    Color background;
};

class Screen {
public:
    Screen(Session& session, ScreenId id) : session_(session), id_(id) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    virtual ~Screen() = default;

    ScreenId id() const { return id_; }
    virtual const ScreenLook& look() const = 0;
    std::string_view name() const { return look().name; }

    bool loaded() const { return loaded_; }
    bool shown() const { return shown_; }

    // The live controls, in drawing order for shapes and labels (tab order
    // on the menu screens); empty while the screen is not loaded.
    std::span<const ControlRef> controls() const { return live_; }

    // Index of a control by name, valid whether or not the screen is loaded.
    std::optional<std::size_t> find(std::string_view controlName) const;
    // The layout's controls (names, kinds, frames), by the same indexes as
    // controls(); read only.
    virtual std::span<const ControlRef> layoutControls() const = 0;

protected:
    friend class Lifecycle;

    // Builds the controls from the layout and lists them in live_.
    virtual void create() = 0;
    // Discards the controls; live_ is cleared by the caller.
    virtual void destroy() = 0;

    virtual void Form_Load() {}
    virtual void onClick(std::string_view /*control*/) {}
    virtual void onTimer(std::string_view /*timer*/) {}
    virtual void Form_KeyDown(i16 /*KeyCode*/, i16 /*Shift*/) {}
    virtual void Form_KeyUp(i16 /*KeyCode*/, i16 /*Shift*/) {}

    Session& session_;
    std::vector<ControlRef> live_;

private:
    ScreenId id_;
    bool loaded_ = false;
    bool shown_ = false;
};

} // namespace rollumo
