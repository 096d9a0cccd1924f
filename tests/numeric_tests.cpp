// Checked 16-bit arithmetic, rounding to 32 bits, and number texts.
#include "shell/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rollumo {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // Exact halves go to the even side, so 1.5 and 2.5 both give 2, while 2.5000002 is past the
    // half and gives 3. At the lower limit, -2147483648.5 goes to the even -2147483648 and still
    // fits.
    const struct {
        double in;
        i32 out;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {1185.5, 1186},
        {1680.5, 1680},
        {0.49999997, 0},
        {2.5000002, 3},
        {-7.6, -8},
        {2147483647.4, 2147483647},
        {-2147483648.5, -2147483648},
    };
    for (const auto& c : cases) EXPECT_EQ(roundToInt32(c.in), c.out) << c.in;
}

TEST(Rounding, OutsideThirtyTwoBitsIsFatal)
{
    // The range is judged after rounding: 2147483647.5 goes to the even 2147483648, one too many,
    // though 2147483647.4 fits. NaN and infinity have no integer at all.
    for (const double v : {2147483647.5, 3e9, -2147483648.6, -3e9, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()})
        EXPECT_THROW(roundToInt32(v), FatalError) << v;
}

TEST(SixteenBit, ResultsOutOfRangeAreFatalNotWrapped)
{
    // The first four results lie at or just inside the 16-bit limits; the next four pass them. For
    // example, 3277 * 10 is 32770, above 32767, and negating -32768 would need 32768.
    EXPECT_EQ(add16(32766, 1), 32767);
    EXPECT_EQ(sub16(-32767, 1), -32768);
    EXPECT_EQ(mul16(3276, 10), 32760);
    EXPECT_EQ(neg16(-32767), 32767);
    EXPECT_THROW(add16(32767, 1), FatalError);
    EXPECT_THROW(sub16(-32768, 1), FatalError);
    EXPECT_THROW(mul16(3277, 10), FatalError);
    EXPECT_THROW(neg16(-32768), FatalError);
}

TEST(SinglePrecision, InfiniteSumsAreFatal)
{
    // Singles near 2^30 are 128 apart, so adding 40, less than half a step, rounds back to the
    // same value.
    EXPECT_EQ(addSingle(1073741824.0f, 40.0f), 1073741824.0f); // absorbed, not an error
    EXPECT_THROW(addSingle(3.4e38f, 3.4e38f), FatalError);
    EXPECT_THROW(addSingle(std::numeric_limits<float>::infinity(), -1.0f), FatalError);
}

TEST(NumberText, RoundTripsTheTimeLabel)
{
    EXPECT_EQ(doubleText(textToDouble("1") + 1), "2");
    // Blanks around a number are accepted, but a blank inside it, as in "1 2" below, is not.
    EXPECT_EQ(doubleText(textToDouble(" 99 ") + 1), "100");
    EXPECT_EQ(doubleText(textToDouble("41.5") + 1), "42.5");
    EXPECT_EQ(doubleText(textToDouble("-3") + 1), "-2");
    EXPECT_EQ(intText(-1500), "-1500");
    for (const char* bad : {"", " ", "soon", "1x", "1 2", "0x10"})
        EXPECT_THROW(textToDouble(bad), FatalError) << '"' << bad << '"';
}

// The text every build writes, whatever its C++ library has: the fewest
// digits that read back, plain or scientific by length, whole numbers with
// their exact digits.
TEST(NumberText, ShortestFormsAsEveryBuildWritesThem)
{
    struct Case {
        double v;
        // Marks a value widened from a single. It needs only the digits that read back as the same
        // single: 0.1f gives "0.1", not the longer digits of its double.
        bool single;
        const char* text;
    };
    // The shorter form wins and a tie stays plain: "1e-04" beats "0.0001" by one character, while
    // "0.001" and "1e-03" are equally long.
    const Case cases[] = {
        {0.1, false, "0.1"},
        {0.30000000000000004, false, "0.30000000000000004"},
        {1e22, false, "1e+22"},
        {1e-5, false, "1e-05"},
        {0.0001, false, "1e-04"},
        {0.001, false, "0.001"},
        {123.456, false, "123.456"},
        {-2.5e-300, false, "-2.5e-300"},
        {5e-324, false, "5e-324"},
        {1.7976931348623157e308, false, "1.7976931348623157e+308"},
        {1152921504606846976.0, false, "1152921504606846976"},
        {-0.0, false, "-0"},
        {static_cast<double>(0.1f), true, "0.1"},
        {static_cast<double>(1e-10f), true, "1e-10"},
        {static_cast<double>(4138368761856.0f), true, "4138368761856"},
        {static_cast<double>(3.4028235e38f), true, "3.4028235e+38"},
        {static_cast<double>(1.4e-45f), true, "1e-45"},
    };
    for (const Case& c : cases) EXPECT_EQ(shortestText(c.v, c.single), c.text) << c.text;
    // doubleText keeps 100000 in full, although "1e+05" would be shorter.
    EXPECT_EQ(doubleText(100000), "100000");
    EXPECT_EQ(doubleText(0.5), "0.5");
}

TEST(NumberText, ReadsDecimalsOnlyAndWithinRange)
{
    // Digits may be missing on one side of the point, but a point alone is refused below.
    EXPECT_EQ(readDouble("1.e5"), 100000);
    EXPECT_EQ(readDouble(".5"), 0.5);
    EXPECT_EQ(readDouble("+2E-3"), 0.002);
    EXPECT_EQ(readDouble("1e-320"), 1e-320); // subnormal, still a number
    // A zero stays zero whatever its exponent, so this is not out of range.
    EXPECT_EQ(readDouble("0e99999"), 0);
    // Values too large or too small for a double are refused, not turned into infinity or zero.
    // Unlike textToDouble, this reader takes no leading blank and reports failure by its result.
    for (const char* bad : {"1e400", "1e-400", "inf", "nan", "0x10", "1e", "1e+", ".", "-", "+-1", " 1", "1.5e+3x"})
        EXPECT_FALSE(readDouble(bad)) << '"' << bad << '"';
}

} // namespace
} // namespace rollumo
