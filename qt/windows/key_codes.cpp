/*
 * Translates Qt's key numbers and modifier flags into the numbers the game's key events carry.
 * Both functions are pure, so a key's press and release yield the same code.
 */
#include "qt/windows/key_codes.h"

#include "shell/virtual_keys.h"

namespace rollumo {

std::optional<i16> virtualKeyCode(int qtKey)
{
    // Letters and digits have the code of their upper-case character.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<i16>(qtKey);
    // Qt numbers the function keys in sequence, so the offset from F1 carries over: F5 gives 112 +
    // 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<i16>(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Left: return vk::left;
    case Qt::Key_Up: return vk::up;
    case Qt::Key_Right: return vk::right;
    case Qt::Key_Down: return vk::down;
    case Qt::Key_Backspace: return i16{8};
    case Qt::Key_Tab: return i16{9};
    // Both Enter keys give 13, so the receiver cannot tell them apart.
    case Qt::Key_Return:
    case Qt::Key_Enter: return i16{13};
    case Qt::Key_Shift: return i16{16};
    case Qt::Key_Control: return i16{17};
    case Qt::Key_Alt: return i16{18};
    case Qt::Key_Pause: return i16{19};
    case Qt::Key_CapsLock: return i16{20};
    case Qt::Key_Escape: return i16{27};
    case Qt::Key_Space: return i16{32};
    case Qt::Key_PageUp: return i16{33};
    case Qt::Key_PageDown: return i16{34};
    case Qt::Key_End: return i16{35};
    case Qt::Key_Home: return i16{36};
    case Qt::Key_Insert: return i16{45};
    case Qt::Key_Delete: return i16{46};
    // An empty result lets the caller leave the key to Qt's own handling.
    default: return std::nullopt;
    }
}

i16 shiftMask(Qt::KeyboardModifiers modifiers)
{
    // Each modifier sets its own bit, so Shift with Alt gives 1 + 4 = 5; other modifiers are
    // dropped.
    i16 mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= vk::shiftBit;
    if (modifiers & Qt::ControlModifier) mask |= vk::ctrlBit;
    if (modifiers & Qt::AltModifier) mask |= vk::altBit;
    return mask;
}

} // namespace rollumo
