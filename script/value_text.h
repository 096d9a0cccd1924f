// How rollumo-sim writes and reads values: integers and whole singles as
// plain decimals, other numbers in shortest round-trip form, true/false,
// colours as 0xBBGGRR, texts as JSON strings.
#pragma once

#include "shell/color.h"
#include "shell/numeric.h"

#include <optional>
#include <string>
#include <string_view>

namespace rollumo {

// Concatenates texts (string literals, strings, views) into one string.
template <class... Parts>
std::string joined(const Parts&... parts)
{
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

// A text as a JSON string, with what escapedForTerminal() escapes escaped.
std::string quoted(std::string_view text);
// The text with every character a terminal would act on escaped as
// quoted() writes it: C0 controls, DEL and C1 controls (U+0080 to U+009F)
// as \n or \u001b, and each byte that is not valid UTF-8 as \xHH. Every
// message that echoes outside input (a script's bytes, a path, an option)
// passes it through here, so that echoing cannot steer a terminal.
std::string escapedForTerminal(std::string_view text);
std::string singleText(Single v);
std::string colorText(Color c);
inline std::string boolText(bool b) { return b ? "true" : "false"; }

std::optional<long long> parseInteger(std::string_view s);
// The single a finite double becomes; nullopt beyond the largest single.
std::optional<Single> toSingle(double v);
std::optional<Color> parseColor(std::string_view s); // 0xBBGGRR or decimal, 24 bits
std::optional<bool> parseBool(std::string_view s);
std::optional<std::string> parseText(std::string_view s); // a JSON string literal

} // namespace rollumo
