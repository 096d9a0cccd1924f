// Held keys on X11 arrive as presses only.
#pragma once

namespace rollumo {

// X11 repeats a held key as a release and a press each time. Qt tells
// such a release from a real one by peeking for the press behind it,
// which on a busy machine has not always arrived yet; a held arrow then
// seems to be let go for a moment. XKB's detectable auto-repeat makes the
// server send only the presses. Does nothing off X11 or without XKB.
void useDetectableKeyRepeat();

// Whether this client's X server sends held keys as presses only.
bool hasDetectableKeyRepeat();

} // namespace rollumo
