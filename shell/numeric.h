// Checked arithmetic of the game's 16-bit integers and single-precision
// positions. A result out of range is the program's fatal error: it is
// thrown as FatalError and ends the program with a message.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rollumo {

using i16 = std::int16_t;
using i32 = std::int32_t;
using Single = float;

struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void overflow();

constexpr i16 to16(i32 v)
{
    if (v < INT16_MIN || v > INT16_MAX) overflow();
    return static_cast<i16>(v);
}

constexpr i16 add16(i16 a, i16 b) { return to16(i32{a} + b); }
constexpr i16 sub16(i16 a, i16 b) { return to16(i32{a} - b); }
constexpr i16 mul16(i16 a, i16 b) { return to16(i32{a} * b); }
constexpr i16 neg16(i16 a) { return to16(-i32{a}); }

// a + b in single precision; an infinite or undefined sum is fatal.
inline Single addSingle(Single a, Single b)
{
    const Single sum = a + b;
    if (!std::isfinite(sum)) overflow();
    return sum;
}

// Nearest 32-bit integer, an exact half going to the even neighbour. It runs
// eight times per wall and tick, so it stays inline and branch-light.
inline i32 roundToInt32(double v)
{
    if (!(v >= -2147483648.5 && v < 2147483647.5)) overflow();
#if defined(__SSE2__)
    // The default rounding mode of the SSE unit: to nearest, ties to even.
    return _mm_cvtsd_si32(_mm_set_sd(v));
#else
    return static_cast<i32>(std::nearbyint(v));
#endif
}

// Plain decimal text of an integer: "5", "-1500".
std::string intText(i32 v);

// A number's text with one leading '+' taken off, for the readers, which
// take only '-'. A second sign ("+-5") leaves a text no number reads.
std::string_view withoutPlus(std::string_view text);

// The finite double a text holds, signed at most once, without blanks.
std::optional<double> readDouble(std::string_view text);

// The number a text holds, read in double precision; a text that holds
// none is fatal ("Type mismatch").
double textToDouble(std::string_view text);

// Shortest decimal text of a double: "2", not "2.0"; whole numbers up to
// 2^53 in plain digits: "100000", not "1e+05".
std::string doubleText(double v);

// The fewest significant digits that read back as `v` (as a single when
// `single`), the nearest such when there are several, written in plain
// or scientific notation, whichever is shorter, plain on a tie: "0.1",
// "1e+22", "1e-05". The same text on every build and in every locale.
std::string shortestText(double v, bool single);

} // namespace rollumo
