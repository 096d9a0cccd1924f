/*
 * Turns the names a script uses into typed access to the program's fields, and converts those
 * fields to and from text. resolve() looks a name up once in the tables and the layouts and
 * returns a Target, which readValue() and writeValue() later apply to a Program. A Target holds
 * member pointers, a screen id and a control index rather than addresses, so a control's field is
 * located anew on every access, once its screen is known to be loaded. fieldOf() is the one place
 * that decides which control has which property; resolving, reading, writing and dumping all go
 * through it.
 */
#include "script/names.h"

#include "script/value_text.h"
#include "shell/overload.h"

#include <array>
#include <utility>

namespace rollumo {

namespace {

// The pointer to member is bound to an object only on access, so the table can be constexpr and
// serve whichever Program is passed in.
struct GameVarName {
    std::string_view name;
    i16 GameState::*member;
};

// In their order of declaration.
constexpr std::array<GameVarName, 12> kGameVars{{
    {"speed19", &GameState::speed19},
    {"speed13", &GameState::speed13},
    {"speed14", &GameState::speed14},
    {"speed16", &GameState::speed16},
    {"speed17", &GameState::speed17},
    {"speed20", &GameState::speed20},
    {"speed15", &GameState::speed15},
    {"speed18", &GameState::speed18},
    {"squares", &GameState::squares},
    {"lives", &GameState::lives},
    {"score", &GameState::score},
    {"level", &GameState::level},
}};

// The names here are bare: resolve() compares them after cutting off "frmgame.", and dumpJson()
// puts that prefix back.
struct ScreenVarName {
    std::string_view name;
    i16 GameScreen::*member;
};

constexpr std::array<ScreenVarName, 4> kScreenVars{{
    {"dx", &GameScreen::dx},
    {"dy", &GameScreen::dy},
    {"ticks", &GameScreen::ticks},
    {"fallspeed", &GameScreen::fallspeed},
}};

// The order here is the order of a control's properties in the dump. The spelling must match a
// script's exactly, case included.
constexpr std::array<std::pair<std::string_view, Property>, 12> kProperties{{
    {"Left", Property::Left},
    {"Top", Property::Top},
    {"Width", Property::Width},
    {"Height", Property::Height},
    {"BackColor", Property::BackColor},
    {"ForeColor", Property::ForeColor},
    {"Visible", Property::Visible},
    {"Caption", Property::Caption},
    {"FontSize", Property::FontSize},
    {"Value", Property::Value},
    {"Enabled", Property::Enabled},
    {"Interval", Property::Interval},
}};

// A property of one control, typed: a pointer to the field it reads and writes.
using Field = std::variant<std::monostate, Single*, Color*, bool*, std::string*, i32*, Font*>;

// The requires tests run at compile time for each control type, so a control without the member
// compiles and yields monostate. A member that does exist must have a type whose pointer is an
// alternative of Field, or the return does not compile.
template <class C>
Field fieldOf(C* c, Property p)
{
    // An instantiation for a control without some properties has runs of
    // cases that only break: alike there, distinct in the template.
    // NOLINTBEGIN(bugprone-branch-clone)
    switch (p) {
    case Property::Left:
        if constexpr (requires { c->Left; }) return &c->Left;
        break;
    case Property::Top:
        if constexpr (requires { c->Top; }) return &c->Top;
        break;
    case Property::Width:
        if constexpr (requires { c->Width; }) return &c->Width;
        break;
    case Property::Height:
        if constexpr (requires { c->Height; }) return &c->Height;
        break;
    case Property::BackColor:
        if constexpr (requires { c->BackColor; }) return &c->BackColor;
        break;
    case Property::ForeColor:
        if constexpr (requires { c->ForeColor; }) return &c->ForeColor;
        break;
    case Property::Visible:
        if constexpr (requires { c->Visible; }) return &c->Visible;
        break;
    case Property::Caption:
        if constexpr (requires { c->Caption; }) return &c->Caption;
        break;
    // Hands out the whole Font rather than a Single, so that writeValue() can tell a font size,
    // which has a range of its own, from a position or size.
    case Property::FontSize:
        if constexpr (requires { c->font; }) return &c->font;
        break;
    case Property::Value:
        if constexpr (requires { c->Value; }) return &c->Value;
        break;
    case Property::Enabled:
        if constexpr (requires { c->Enabled; }) return &c->Enabled;
        break;
    case Property::Interval:
        if constexpr (requires { c->Interval; }) return &c->Interval;
        break;
    }
    // NOLINTEND(bugprone-branch-clone)
    return std::monostate{};
}

// The visit recovers the control's concrete type, which selects the template's instantiation; the
// property stays a run-time value.
Field fieldOf(const ControlPtr& ptr, Property p)
{
    return std::visit([p](auto* c) { return fieldOf(c, p); }, ptr);
}

// Only colours differ between the two forms: in JSON they become strings, elsewhere they stand
// bare. Texts are quoted in both. Callers sort out monostate beforehand, as its empty text would
// pass for a value.
std::string fieldText(const Field& f, bool json)
{
    struct {
        bool json;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(Single* v) const { return singleText(*v); }
        std::string operator()(Color* v) const { return json ? quoted(colorText(*v)) : colorText(*v); }
        std::string operator()(bool* v) const { return boolText(*v); }
        std::string operator()(std::string* v) const { return quoted(*v); }
        std::string operator()(i32* v) const { return std::to_string(*v); }
        std::string operator()(Font* v) const { return singleText(v->size); }
    } print{json};
    return std::visit(print, f);
}

// Loaded is tested first, so "hidden" means loaded but not shown.
std::string_view stateText(const Screen& s)
{
    if (!s.loaded()) return "unloaded";
    return s.shown() ? "shown" : "hidden";
}

Failure notLoaded(ScreenId id, Program& program)
{
    return failure(joined(program.screen(id).name(), " is not loaded"));
}

// Also used for values below a range, such as an Interval of -1.
Failure tooBig(std::string_view text, std::string_view name)
{
    return failure(joined("value ", text, " does not fit ", name));
}

} // namespace

// Checks names against the layouts, so a control's name resolves even while its screen is
// unloaded; whether it is loaded is asked on each later access.
Result<Target> resolve(Program& program, std::string_view name)
{
    Target t{};
    t.name = std::string(name);
    for (const auto& v : kGameVars) {
        if (v.name == name) {
            t.kind = Target::Kind::GameVar;
            t.gameVar = v.member;
            return t;
        }
    }
    // The first dot ends the screen's name: "frmgame.gametimer.Interval" gives the screen
    // "frmgame" and the rest "gametimer.Interval". A name with no dot that is not a game variable
    // is unknown.
    const std::size_t dot = name.find('.');
    Screen* screen = dot == std::string_view::npos ? nullptr : program.screen(name.substr(0, dot));
    if (!screen) return failure(joined("unknown name '", name, "'"));
    t.screen = screen->id();
    const std::string_view rest = name.substr(dot + 1);
    if (rest == "state") {
        t.kind = Target::Kind::ScreenState;
        return t;
    }
    if (screen->id() == ScreenId::frmgame) {
        if (rest == "ScaleTop" || rest == "ScaleHeight") {
            t.kind = rest == "ScaleTop" ? Target::Kind::ScaleTop : Target::Kind::ScaleHeight;
            return t;
        }
        for (const auto& v : kScreenVars) {
            if (v.name == rest) {
                t.kind = Target::Kind::GameScreenVar;
                t.screenVar = v.member;
                return t;
            }
        }
    }
    // The last dot starts the property, so a control's own name may contain dots: "a.b.Left" is
    // Left of "a.b". Without a second dot there is no control to look for, and the name is
    // unknown.
    const std::size_t lastDot = rest.rfind('.');
    const auto control = lastDot == std::string_view::npos ? std::nullopt : screen->find(rest.substr(0, lastDot));
    if (!control) return failure(joined("unknown name '", name, "'"));
    const std::string_view prop = rest.substr(lastDot + 1);
    for (const auto& [propName, property] : kProperties) {
        if (propName != prop) continue;
        // The layout's control serves only to learn whether its type has the property; the pointer
        // is dropped. A property that exists but not on this control ends in the same failure as a
        // misspelt one.
        if (std::holds_alternative<std::monostate>(fieldOf(screen->layoutControls()[*control].ptr, property))) break;
        t.kind = Target::Kind::Control;
        t.control = *control;
        t.property = property;
        return t;
    }
    return failure(joined("unknown property '", prop, "' in '", name, "'"));
}

// A screen's state can be read while it is unloaded, since that is one of the answers.
Result<std::string> readValue(Program& program, const Target& t)
{
    switch (t.kind) {
    case Target::Kind::GameVar: return std::to_string(program.state.*t.gameVar);
    case Target::Kind::GameScreenVar: return std::to_string(program.frmgame.*t.screenVar);
    case Target::Kind::ScreenState: return quoted(stateText(program.screen(t.screen)));
    case Target::Kind::ScaleTop: return singleText(program.frmgame.ScaleTop());
    case Target::Kind::ScaleHeight: return singleText(program.frmgame.ScaleHeight());
    case Target::Kind::Control: break;
    }
    Screen& screen = program.screen(t.screen);
    if (!screen.loaded()) return notLoaded(t.screen, program);
    // The index came from the layout, so controls() and layoutControls() must keep the same order.
    const Field f = fieldOf(screen.controls()[t.control].ptr, t.property);
    if (std::holds_alternative<std::monostate>(f))
        return failure(joined("'", t.name, "' is not a property of that control"));
    return fieldText(f, false);
}

// Each branch parses and checks the text before it assigns, so a failed write leaves the old value
// in place.
Result<void> writeValue(Program& program, const Target& t, std::string_view text)
{
    if (t.kind == Target::Kind::GameVar || t.kind == Target::Kind::GameScreenVar) {
        const auto v = parseInteger(text);
        if (!v) return failure(joined("'", text, "' is not a whole number"));
        // Must come before the cast to i16: 40000 would otherwise be stored as -25536.
        if (*v < INT16_MIN || *v > INT16_MAX) return tooBig(text, t.name);
        (t.kind == Target::Kind::GameVar ? program.state.*t.gameVar
                                         : program.frmgame.*t.screenVar) = static_cast<i16>(*v);
        return {};
    }
    if (t.kind != Target::Kind::Control) return failure(joined("'", t.name, "' can be printed, not set"));
    Screen& screen = program.screen(t.screen);
    if (!screen.loaded()) return notLoaded(t.screen, program);
    const Field f = fieldOf(screen.controls()[t.control].ptr, t.property);
    const auto bad = [&](std::string_view kind) { return failure(joined("'", text, "' is not ", kind)); };
    // A number that no single holds is too big, not "not a number".
    const auto single = [&]() -> Result<Single> {
        // Read as a double first to tell two failures apart: 1e39 is a finite double but beyond a
        // single, so it is too big, while "abc" is no number at all.
        const auto number = readDouble(text);
        if (!number) return bad("a finite number");
        const auto v = toSingle(*number);
        if (!v) return tooBig(text, t.name);
        return *v;
    };
    // The type of the pointer picks the parser and the limits. A new alternative in Field needs a
    // handler here, or the visit does not compile.
    return std::visit(Overload{
                          [&](Single* position) -> Result<void> {
                              const auto v = single();
                              if (!v) return v.failure();
                              *position = *v;
                              // The tick caches the walls' contact rectangles; a position or
                              // size written here must invalidate the cache.
                              if (t.screen == ScreenId::frmgame) program.frmgame.wallsMoved();
                              return {};
                          },
                          [&](Font* font) -> Result<void> {
                              const auto v = single();
                              if (!v) return v.failure();
                              // Zero is refused and kMaxFontSize itself accepted.
                              if (!(*v > 0 && *v <= kMaxFontSize)) return tooBig(text, t.name);
                              font->size = *v;
                              return {};
                          },
                          [&](Color* color) -> Result<void> {
                              const auto v = parseColor(text);
                              if (!v) return bad("a colour (0xBBGGRR)");
                              *color = *v;
                              return {};
                          },
                          [&](bool* flag) -> Result<void> {
                              const auto v = parseBool(text);
                              if (!v) return bad("true or false");
                              *flag = *v;
                              return {};
                          },
                          [&](std::string* caption) -> Result<void> {
                              // Not const, so that the parsed text can be moved into the control.
                              auto v = parseText(text);
                              if (!v) return bad("a quoted text");
                              *caption = std::move(*v);
                              return {};
                          },
                          [&](i32* interval) -> Result<void> {
                              const auto v = parseInteger(text);
                              if (!v) return bad("a whole number");
                              // 0 and 65535 are both accepted; 65536 is refused.
                              if (*v < 0 || *v > 65535) return tooBig(text, t.name);
                              *interval = static_cast<i32>(*v);
                              return {};
                          },
                          [&](std::monostate) -> Result<void> {
                              return failure(joined("'", t.name, "' is not a property of that control"));
                          },
                      },
                      f);
}

// The keys are the names resolve() takes, in one flat object, and their order is fixed by the
// tables and the program's lists.
std::string dumpJson(Program& program)
{
    std::string out = "{";
    bool first = true;
    // The value goes in as it is, so it must already be valid JSON; only the key is quoted here.
    const auto add = [&](std::string_view key, const std::string& value) {
        if (!first) out += ',';
        first = false;
        out += quoted(key);
        out += ':';
        out += value;
    };
    for (Screen* s : program.screens()) add(joined(s->name(), ".state"), quoted(stateText(*s)));
    for (const auto& v : kGameVars) add(v.name, std::to_string(program.state.*v.member));
    for (const auto& v : kScreenVars) add(joined("frmgame.", v.name), std::to_string(program.frmgame.*v.member));
    for (Screen* s : program.screens()) {
        // An unloaded screen adds no controls, only the state written above.
        if (!s->loaded()) continue;
        const std::string prefix = joined(s->name(), ".");
        if (s->id() == ScreenId::frmgame) {
            add(joined(prefix, "ScaleTop"), singleText(program.frmgame.ScaleTop()));
            add(joined(prefix, "ScaleHeight"), singleText(program.frmgame.ScaleHeight()));
        }
        for (const ControlRef& ref : s->controls()) {
            for (const auto& [propName, property] : kProperties) {
                const Field f = fieldOf(ref.ptr, property);
                // Without this a property the control lacks would leave a key with no value, and
                // the line would not parse as JSON.
                if (std::holds_alternative<std::monostate>(f)) continue;
                add(joined(prefix, ref.name, ".", propName), fieldText(f, true));
            }
        }
    }
    out += '}';
    return out;
}

} // namespace rollumo
