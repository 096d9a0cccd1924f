// What the game's windows need of the application: the game's style on
// Fusion and its standard palette (so button faces take their own
// colours), the game's icon for every window, the font look-alikes, and
// an application that quits only when the game ends; fixed frames for
// fixed windows, and with `scale` (the --scale factor), a word when the
// windows outgrow the screen.
#pragma once

#include <optional>

class QApplication;

namespace rollumo {

void prepareApplication(QApplication& app, std::optional<double> scale = std::nullopt);

} // namespace rollumo
