// The modal message box of the game's toolkit, from its style value.
#pragma once

#include <string_view>

class QWidget;

namespace rollumo {

// Shows the box and returns once the user has closed it. The style's
// icon bits pick the icon (16 stop, 32 question, 48 exclamation, 64
// information); the box has one OK button.
void showMessageBox(QWidget* parent, std::string_view text, std::string_view title, int style);

} // namespace rollumo
