// What the game's windows need of the application: the game's style on
// Fusion and its standard palette (so button faces take their own
// colours), the game's icon for every window, the font look-alikes, and
// an application that quits only when the game ends.
#pragma once

class QApplication;

namespace rollumo {

void prepareApplication(QApplication& app);

} // namespace rollumo
