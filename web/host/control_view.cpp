/*
 * Flattens a control into a ControlView and writes that view as a JSON object. viewOf sends the
 * control's pointer through Viewer, which sets the fields its kind has and leaves the rest at
 * their defaults. operator== can therefore compare two views without looking at the kind first,
 * while appendJson uses the kind to choose which fields to write. Positions become pixels and stay
 * so in the view; colours stay numbers until the JSON is written.
 */
#include "web/host/control_view.h"

#include "script/value_text.h"
#include "shell/overload.h"

#include <cmath>
#include <cstdio>

namespace rollumo {

namespace {

constexpr double kTwipsPerPixel = 15;
// Small enough that the difference of two clamped edges, at most 1 << 25, fits an int.
constexpr int kMaxPixels = 1 << 24;

// Rounds the edges and takes the size between them, so that boxes that touch in twips touch in
// pixels. Left 7 and Width 16 give edges 0 and 2, so w is 2, though 16 twips alone would round to
// 1.
void place(ControlView& v, const Geometry& g)
{
    v.x = twipsToPixels(g.Left);
    v.y = twipsToPixels(g.Top);
    v.w = twipsToPixels(double(g.Left) + g.Width) - v.x;
    v.h = twipsToPixels(double(g.Top) + g.Height) - v.y;
}

// The label named `name` among a screen's controls, if there is one.
const Label* labelNamed(std::span<const ControlRef> screen, std::string_view name)
{
    const Label* found = nullptr;
    // The loop goes on after a match, so the last label of that name wins; a control of another
    // kind with the name leaves `found` as it was.
    for (const ControlRef& c : screen)
        if (c.name == name)
            std::visit(Overload{[&](const Label* l) { found = l; },
                                [](OneOf<Shape, CommandButton, OptionButton, Frame, Timer> auto*) {}},
                       c.ptr);
    return found;
}

// Holds the view by reference, so its const operators can still write to it.
struct Viewer {
    ControlView& v;
    std::span<const ControlRef> screen;
    void operator()(const Shape* s) const
    {
        v.kind = ControlView::Kind::Shape;
        place(v, *s);
        v.visible = s->Visible;
        v.back = s->BackColor;
        v.shape = s->look;
    }
    void operator()(const Label* l) const
    {
        v.kind = ControlView::Kind::Label;
        place(v, *l);
        v.visible = l->Visible;
        v.back = l->BackColor;
        v.fore = l->ForeColor;
        v.font = l->font;
        v.align = l->align;
        v.caption = l->Caption;
        // The captioning label is looked up in `screen`, so viewOf needs the whole screen, not
        // just the control. An empty or unmatched name passes null.
        v.spoken = spokenName(*l, l->captionedBy.empty() ? nullptr : labelNamed(screen, l->captionedBy));
        v.announced = l->announced;
    }
    void operator()(const CommandButton* b) const
    {
        // No fore is set for a button: it stays 0, which appendJson writes as #000000.
        v.kind = ControlView::Kind::Button;
        place(v, *b);
        v.visible = b->Visible;
        v.enabled = b->Enabled;
        v.back = b->BackColor;
        v.font = b->font;
        v.caption = b->Caption;
    }
    void operator()(const OptionButton* o) const
    {
        v.kind = ControlView::Kind::Option;
        place(v, *o);
        v.visible = o->Visible;
        v.enabled = o->Enabled;
        v.value = o->Value;
        v.back = o->BackColor;
        v.fore = o->ForeColor;
        v.font = o->font;
        v.caption = o->Caption;
    }
    void operator()(const Frame* f) const
    {
        v.kind = ControlView::Kind::Frame;
        place(v, *f);
        v.visible = f->Visible;
        v.back = f->BackColor;
        v.fore = f->ForeColor;
        v.font = f->font;
        v.caption = f->Caption;
    }
    // Only the kind is set, so a new Interval leaves the timer's view equal to the old one.
    void operator()(const Timer* /*t*/) const { v.kind = ControlView::Kind::Timer; }
};

const char* kindName(ControlView::Kind k)
{
    switch (k) {
    case ControlView::Kind::Shape: return "shape";
    case ControlView::Kind::Label: return "label";
    case ControlView::Kind::Button: return "button";
    case ControlView::Kind::Option: return "option";
    case ControlView::Kind::Frame: return "frame";
    // Leaves the switch for the return below, which also answers for a value outside the enum.
    case ControlView::Kind::Timer: break;
    }
    return "timer";
}

// 0xBBGGRR as the page's #RRGGBB.
std::string css(Color c)
{
    // Room for '#', six digits and the terminator. The low byte is red: 0x0080FF gives #ff8000.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return buf;
}

// Starts with a comma, so the object must already have a member. The value goes in as it is: texts
// must come through quoted() first.
void field(std::string& out, std::string_view name, std::string_view value)
{
    out += ",\"";
    out += name;
    out += "\":";
    out += value;
}

} // namespace

int twipsToPixels(double twips)
{
    // Halves go up on both sides of zero: 22.5 twips give 2 pixels and -22.5 give -1.
    const double px = std::floor(twips / kTwipsPerPixel + 0.5);
    // Written as a negation so that NaN, which fails every comparison, is caught here too; casting
    // it to int would be undefined.
    if (!(px > -kMaxPixels)) return -kMaxPixels;
    if (px > kMaxPixels) return kMaxPixels;
    return static_cast<int>(px);
}

// A field added to ControlView, ShapeLook or Font must be added here too, or views that differ in
// it alone compare equal.
bool ControlView::operator==(const ControlView& o) const
{
    return kind == o.kind && container == o.container && x == o.x && y == o.y && w == o.w && h == o.h &&
           visible == o.visible && enabled == o.enabled && value == o.value && announced == o.announced &&
           back == o.back && fore == o.fore && shape.outline == o.shape.outline && shape.fill == o.shape.fill &&
           shape.fillColor == o.shape.fillColor && shape.border == o.shape.border &&
           shape.borderColor == o.shape.borderColor && font.face == o.font.face && font.size == o.font.size &&
           font.bold == o.font.bold && font.italic == o.font.italic && align == o.align && caption == o.caption &&
           spoken == o.spoken;
}

ControlView viewOf(const ControlRef& control, std::span<const ControlRef> screen)
{
    ControlView v;
    v.container = control.container;
    std::visit(Viewer{v, screen}, control.ptr);
    return v;
}

// Appends to `out`, whatever it holds already. Each kind's path closes the brace itself: a timer
// after its kind, a shape after its look, the others at the end.
void appendJson(std::string& out, const ControlView& v, std::string_view name, std::size_t index)
{
    out += "{\"i\":";
    out += std::to_string(index);
    field(out, "name", quoted(name));
    field(out, "kind", quoted(kindName(v.kind)));
    if (v.kind == ControlView::Kind::Timer) {
        out += '}';
        return;
    }
    field(out, "in", std::to_string(v.container));
    field(out, "x", std::to_string(v.x));
    field(out, "y", std::to_string(v.y));
    field(out, "w", std::to_string(v.w));
    field(out, "h", std::to_string(v.h));
    field(out, "visible", boolText(v.visible));
    field(out, "back", quoted(css(v.back)));
    if (v.kind == ControlView::Kind::Shape) {
        // The enumerators' values index these three tables, so order and length must follow the
        // enums.
        static constexpr const char* outlines[] = {"rectangle", "oval", "rounded"};
        static constexpr const char* fills[] = {"opaque", "solid", "vertical", "none"};
        static constexpr const char* borders[] = {"none", "default", "colored"};
        field(out, "outline", quoted(outlines[static_cast<int>(v.shape.outline)]));
        field(out, "fill", quoted(fills[static_cast<int>(v.shape.fill)]));
        field(out, "fillColor", quoted(css(v.shape.fillColor)));
        field(out, "border", quoted(borders[static_cast<int>(v.shape.border)]));
        field(out, "borderColor", quoted(css(v.shape.borderColor)));
        out += '}';
        return;
    }
    field(out, "caption", quoted(v.caption));
    field(out, "fore", quoted(css(v.fore)));
    field(out, "face", quoted(v.font.face.empty() ? faces::screenDefault : v.font.face));
    // Points to pixels at 96 dots per inch, rounded as the desktop does.
    const int px = static_cast<int>(std::floor(double(v.font.size) * 4 / 3 + 0.5));
    // Size 8 gives 10.67 and so 11 pixels; a size that rounds to 0 or less is raised to 1.
    field(out, "size", std::to_string(px < 1 ? 1 : px));
    field(out, "bold", boolText(v.font.bold));
    field(out, "italic", boolText(v.font.italic));
    field(out, "center", boolText(v.align == Align::Center));
    // Labels and frames get these two as well, with the defaults true and false.
    field(out, "enabled", boolText(v.enabled));
    field(out, "value", boolText(v.value));
    if (v.kind == ControlView::Kind::Label) {
        field(out, "announced", boolText(v.announced));
        field(out, "spoken", quoted(v.spoken));
    }
    out += '}';
}

} // namespace rollumo
