// Qt's own messages on standard error, escaped as the game's own lines
// are: a style name or a path that Qt echoes cannot steer the terminal.
// Installed first, under every other message handler, which hand on to it
// what they do not keep.
#pragma once

namespace rollumo {

void escapeQtMessages();

} // namespace rollumo
