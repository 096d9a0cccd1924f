// How the game's frames travel to the X server.
#pragma once

namespace rollumo {

// Picks the transport before the application connects; once, before
// QApplication is made. Off X11 it changes nothing.
void chooseXTransport();

} // namespace rollumo
