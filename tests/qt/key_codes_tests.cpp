// Qt keys as the game's key codes and modifier mask.
#include "qt/windows/key_codes.h"

#include <gtest/gtest.h>

namespace rollumo {
namespace {

TEST(KeyCodes, ArrowsAndOtherKeysHaveTheirVirtualKeyCodes)
{
    struct Case {
        int key;
        int code;
    };
    for (const Case c : {Case{Qt::Key_Left, 37}, Case{Qt::Key_Up, 38}, Case{Qt::Key_Right, 39}, Case{Qt::Key_Down, 40},
                         Case{Qt::Key_A, 65}, Case{Qt::Key_Z, 90}, Case{Qt::Key_0, 48}, Case{Qt::Key_Space, 32},
                         Case{Qt::Key_Return, 13}, Case{Qt::Key_Enter, 13}, Case{Qt::Key_Escape, 27},
                         Case{Qt::Key_Shift, 16}, Case{Qt::Key_F1, 112}}) {
        const auto code = virtualKeyCode(c.key);
        ASSERT_TRUE(code.has_value()) << c.key;
        EXPECT_EQ(*code, c.code) << c.key;
    }
    EXPECT_FALSE(virtualKeyCode(Qt::Key_unknown).has_value());
}

TEST(KeyCodes, ModifiersMakeTheShiftMask)
{
    EXPECT_EQ(shiftMask(Qt::NoModifier), 0);
    EXPECT_EQ(shiftMask(Qt::ShiftModifier), 1);
    EXPECT_EQ(shiftMask(Qt::ControlModifier), 2);
    EXPECT_EQ(shiftMask(Qt::AltModifier), 4);
    EXPECT_EQ(shiftMask(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    // The keypad flag of a keypad arrow is no modifier of the game's.
    EXPECT_EQ(shiftMask(Qt::KeypadModifier | Qt::ShiftModifier), 1);
}

} // namespace
} // namespace rollumo
