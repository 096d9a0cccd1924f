// The controls every screen is built from, as plain data. Positions and
// sizes are in twips (1/1440 inch) from the top-left corner of the screen's
// client area, or of the frame that holds the control.
#pragma once

#include "shell/color.h"
#include "shell/numeric.h"

#include <string>
#include <string_view>
#include <variant>

namespace rollumo {

struct Geometry {
    Single Left = 0;
    Single Top = 0;
    Single Width = 0;
    Single Height = 0;
};

enum class Outline : std::uint8_t { Rectangle, Oval, RoundedRectangle };
enum class Fill : std::uint8_t {
    Opaque,        // the whole outline in BackColor
    Solid,         // transparent background, solid fill in fillColor
    VerticalLines, // transparent background, vertical hatch in fillColor
    None,          // transparent: only the border is drawn
};
enum class Border : std::uint8_t {
    None,
    Default, // solid, in the system's window-text colour
    Colored, // solid, in borderColor
};

// How a shape is drawn; the contact rules never look at it.
struct ShapeLook {
    Outline outline = Outline::Rectangle;
    Fill fill = Fill::Opaque;
    Color fillColor = 0;
    Border border = Border::Default;
    Color borderColor = 0;
};

struct Shape : Geometry {
    Color BackColor = colors::white;
    bool Visible = true;
    ShapeLook look;
};

// The faces the layouts name. A font with no face takes the screen's
// default, which is MS Sans Serif.
namespace faces {
inline constexpr std::string_view sansSerif = "MS Sans Serif";
inline constexpr std::string_view title = "Agency FB";
inline constexpr std::string_view screenDefault = sansSerif;
} // namespace faces

// Largest font size the text system accepts, in points. Past it a size
// written to a font is held at this value, so a title that keeps growing
// stays drawable at a bounded cost.
inline constexpr Single kMaxFontSize = 1000;

struct Font {
    std::string_view face; // empty: the screen's default font
    Single size = 8.25f;   // points
    bool bold = false;
    bool italic = false;

    // Writes a size as the text system takes it: held at kMaxFontSize.
    void setSize(Single points) { size = points > kMaxFontSize ? kMaxFontSize : points; }
};

enum class Align : std::uint8_t { Left, Center };

struct Label : Geometry {
    std::string Caption;
    Color ForeColor = colors::black;
    Color BackColor = colors::black;
    Font font;
    Align align = Align::Left;
    bool Visible = true;
    // A value the player follows as it changes (the score, not the time):
    // assistive technology tells each change of its caption.
    bool announced = false;
    // The name of the label that says what this one's value is ("Lives:"
    // beside the lives): assistive technology reads the two as one.
    std::string_view captionedBy;
};

// What assistive technology reads for the label `value`: the text of its
// caption (`captionedBy`) before its own, "Lives: 5"; its own alone when
// either is empty.
inline std::string spokenName(const Label& value, const Label* caption)
{
    if (!caption || caption->Caption.empty() || value.Caption.empty()) return value.Caption;
    return caption->Caption + ' ' + value.Caption;
}

struct CommandButton : Geometry {
    std::string Caption;
    Color BackColor = colors::white;
    Font font;
    bool Visible = true;
    bool Enabled = true;
};

struct OptionButton : Geometry {
    std::string Caption;
    Color ForeColor = colors::black;
    Color BackColor = colors::white;
    Font font;
    bool Value = false;
    bool Visible = true;
    bool Enabled = true;
};

struct Frame : Geometry {
    std::string Caption;
    Color ForeColor = colors::black;
    Color BackColor = colors::white;
    Font font;
    bool Visible = true;
};

struct Timer {
    i32 Interval = 0; // milliseconds
    bool Enabled = false;

    // An enabled timer with no interval never fires.
    bool runs() const { return Enabled && Interval > 0; }
};

using ControlPtr = std::variant<Shape*, Label*, CommandButton*, OptionButton*, Frame*, Timer*>;

// One named control of a loaded screen. `container` is the index of the
// frame that holds it, or -1 for the screen itself.
struct ControlRef {
    std::string_view name;
    ControlPtr ptr;
    int container = -1;
};

} // namespace rollumo
