#include "shell/numeric.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rollumo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text is a decimal number and nothing else: an optional '-',
// digits with at most one point (at least one digit on either side of it),
// then an optional exponent with its own sign and digits. `nonZero` tells
// whether any digit before the exponent is not 0.
bool decimalForm(std::string_view text, bool& nonZero)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = 0;
    nonZero = false;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) nonZero |= text[i] != '0';
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits) nonZero |= text[i] != '0';
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

// The C library writes and reads numbers with the decimal point of the
// program's locale (a desktop toolkit sets the user's); the game's texts
// always have '.'.
std::string localePoint()
{
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] ? point : ".";
}

std::string replaced(const std::string& text, const std::string& from, const std::string& to)
{
    if (from == to) return text;
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

std::string localized(const std::string& text) { return replaced(text, ".", localePoint()); }

std::string scientific(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", decimals, v);
    return replaced(buf, localePoint(), ".");
}

bool readsBackAs(const std::string& text, double v, bool single)
{
    const std::string local = localized(text);
    if (single) return std::strtof(local.c_str(), nullptr) == static_cast<float>(v);
    return std::strtod(local.c_str(), nullptr) == v;
}

// The digits and the exponent of a number's scientific text ("1.25e+02").
struct Scientific {
    std::string digits;
    int exponent = 0;
};

Scientific splitScientific(const std::string& text)
{
    Scientific s;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (isDigit(text[i])) s.digits += text[i];
    s.exponent = std::atoi(text.c_str() + e + 1);
    return s;
}

std::string scientificText(const Scientific& s)
{
    std::string out(1, s.digits[0]);
    if (s.digits.size() > 1) out += '.' + s.digits.substr(1);
    const int e = std::abs(s.exponent);
    out += s.exponent < 0 ? "e-" : "e+";
    if (e < 10) out += '0';
    out += std::to_string(e);
    return out;
}

std::string plainText(const Scientific& s)
{
    const auto count = static_cast<int>(s.digits.size());
    if (s.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-s.exponent - 1), '0') + s.digits;
    if (count <= s.exponent + 1) return s.digits + std::string(static_cast<std::size_t>(s.exponent + 1 - count), '0');
    const auto whole = static_cast<std::size_t>(s.exponent + 1);
    return s.digits.substr(0, whole) + '.' + s.digits.substr(whole);
}

// The digits one unit up or down in the last place, same length, or none.
std::string nextDigits(std::string digits, int step)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        const int d = digits[i] - '0' + step;
        if (d >= 0 && d <= 9) {
            digits[i] = static_cast<char>('0' + d);
            return digits[0] == '0' ? std::string() : digits;
        }
        digits[i] = step > 0 ? '0' : '9';
    }
    return {};
}

std::string asScientific(const std::string& digits, int exponent)
{
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
}

} // namespace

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
    bool nonZero = false;
    if (!decimalForm(text, nonZero)) return std::nullopt;
    const double v = std::strtod(localized(std::string(text)).c_str(), nullptr);
    // Beyond the largest double, or so small that nothing but zero is
    // left of a number that is not zero: out of range, as no number.
    if (!std::isfinite(v) || (v == 0 && nonZero)) return std::nullopt;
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

std::string shortestText(double v, bool single)
{
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    const std::string sign = v < 0 ? "-" : "";
    const double size = std::fabs(v);
    const int most = single ? 9 : 17;
    Scientific s;
    for (int count = 1; count <= most; ++count) {
        s = splitScientific(scientific(size, count - 1));
        if (readsBackAs(scientificText(s), size, single)) break;
        // Just above a power of two the values are twice as dense below
        // as above: a neighbour of the nearest text may read back when the
        // nearest does not.
        bool found = false;
        for (const int step : {-1, 1}) {
            const std::string next = nextDigits(s.digits, step);
            if (!next.empty() && readsBackAs(asScientific(next, s.exponent), size, single)) {
                s.digits = next;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
    const std::string sci = scientificText(s);
    const auto count = static_cast<int>(s.digits.size());
    if (s.exponent + 1 >= count && s.exponent + 1 <= static_cast<int>(sci.size())) {
        // A whole number in plain digits: every digit of its exact value,
        // as the shortest digits padded with zeros would name another.
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.0f", size);
        return sign + buf;
    }
    const std::string plain = plainText(s);
    return sign + (plain.size() <= sci.size() ? plain : sci);
}

std::string doubleText(double v)
{
    // The shortest form would write 100000 as "1e+05". Whole numbers are
    // plain digits up to 2^53, below which a double holds every one.
    constexpr double kLargestExactWhole = 9007199254740992.0;
    if (v == std::trunc(v) && std::fabs(v) <= kLargestExactWhole) {
        if (v == 0) return std::signbit(v) ? "-0" : "0";
        return std::to_string(static_cast<std::int64_t>(v));
    }
    return shortestText(v, false);
}

} // namespace rollumo
