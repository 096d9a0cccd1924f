// Checked 16-bit arithmetic, rounding to 32 bits, and number texts.
#include "shell/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rollumo {
namespace {

// Only an exact half goes to the even neighbour: 2.5 gives 2, but 2.5000002 gives 3. The range
// applies to the rounded value, so -2147483648.5 is accepted as -2147483648.
TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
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
    // 2147483647.5 is a half whose even neighbour is 2147483648, one too many; -2147483648.6
    // rounds to one below the lowest value.
    for (const double v : {2147483647.5, 3e9, -2147483648.6, -3e9, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()})
        EXPECT_THROW(roundToInt32(v), FatalError) << v;
}

// Each pair stands on both sides of a limit: 3276 * 10 = 32760 fits, 3277 * 10 = 32770 does not.
// Negating -32768 fails because 32768 has no 16-bit form.
TEST(SixteenBit, ResultsOutOfRangeAreFatalNotWrapped)
{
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
    // Floats of this size are 128 apart, so adding 40, less than half a step, leaves the value
    // unchanged.
    EXPECT_EQ(addSingle(1073741824.0f, 40.0f), 1073741824.0f); // absorbed, not an error
    EXPECT_THROW(addSingle(3.4e38f, 3.4e38f), FatalError);
    EXPECT_THROW(addSingle(std::numeric_limits<float>::infinity(), -1.0f), FatalError);
}

TEST(NumberText, RoundTripsTheTimeLabel)
{
    EXPECT_EQ(doubleText(textToDouble("1") + 1), "2");
    EXPECT_EQ(doubleText(textToDouble(" 99 ") + 1), "100");
    EXPECT_EQ(doubleText(textToDouble("41.5") + 1), "42.5");
    EXPECT_EQ(doubleText(textToDouble("-3") + 1), "-2");
    EXPECT_EQ(intText(-1500), "-1500");
    // Blanks around a number are accepted, but not blanks alone, inside it, or trailing letters.
    for (const char* bad : {"", " ", "soon", "1x", "1 2", "0x10"})
        EXPECT_THROW(textToDouble(bad), FatalError) << '"' << bad << '"';
}

} // namespace
} // namespace rollumo
