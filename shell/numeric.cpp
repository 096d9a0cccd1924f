#include "shell/numeric.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace rollumo {

void overflow() { throw FatalError("Overflow"); }

std::string intText(i32 v) { return std::to_string(v); }

std::string_view withoutPlus(std::string_view text)
{
    if (text.empty() || text.front() != '+') return text;
    text.remove_prefix(1);
    return !text.empty() && (text.front() == '-' || text.front() == '+') ? std::string_view() : text;
}

std::optional<double> readDouble(std::string_view text)
{
    text = withoutPlus(text);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

double textToDouble(std::string_view text)
{
    // Leading and trailing blanks are allowed, as in a typed number.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto v = readDouble(text);
    if (!v) throw FatalError("Type mismatch");
    return *v;
}

std::string doubleText(double v)
{
    // The shortest form would write 100000 as "1e+05". Whole numbers are
    // plain digits up to 2^53, below which a double holds every one.
    constexpr double kLargestExactWhole = 9007199254740992.0;
    const bool plain = v == std::trunc(v) && std::fabs(v) <= kLargestExactWhole;
    char buf[64];
    const auto [end, ec] = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                                 : std::to_chars(buf, buf + sizeof buf, v);
    return {buf, ec == std::errc() ? end : buf};
}

} // namespace rollumo
