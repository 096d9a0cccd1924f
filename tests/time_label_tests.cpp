// The time label's count at large numbers: whole numbers stay plain
// digits as long as a double holds every whole number up to them.
#include "sim_run.h"

#include <gtest/gtest.h>

namespace rollumo::test {
namespace {

TEST(TimeLabel, WholeNumbersArePlainDigitsUpToTwoToThe53)
{
    const struct {
        const char* shown;
        const char* next;
    } cases[] = {
        {"32767", "32768"},
        {"99999", "100000"},
        {"199999", "200000"},
        {"999999", "1000000"},
        {"2147483647", "2147483648"},
        {"9007199254740991", "9007199254740992"},
        // Beyond 2^53 a double no longer holds n + 1, and the shortest
        // form stands as before.
        {"9007199254740992", "9007199254740992"},
        {"1e+20", "1e+20"},
    };
    for (const auto& c : cases) {
        const SimRun run = runScript(std::string("click frmstart.opt(0)\nclick frmstart.cmdplay\n"
                                                 "set frmgame.lbltime.Caption \"") +
                                     c.shown + "\"\ntick 100\nprint frmgame.lbltime.Caption\n");
        EXPECT_TRUE(SimRun::holds(run.out, std::string("frmgame.lbltime.Caption = \"") + c.next + '"'))
            << c.shown << " + 1:\n"
            << run.out << run.err;
        EXPECT_EQ(run.exit, 0) << run.err;
    }
}

} // namespace
} // namespace rollumo::test
