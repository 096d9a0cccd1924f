#include "shell/numeric.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace rollumo {

void overflow() { throw FatalError("Overflow"); }

std::string intText(i32 v) { return std::to_string(v); }

double textToDouble(std::string_view text)
{
    // Leading and trailing blanks are allowed, as in a typed number.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        throw FatalError("Type mismatch");
    return v;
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
    return std::string(buf, ec == std::errc() ? end : buf);
}

} // namespace rollumo
