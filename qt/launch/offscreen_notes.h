// The offscreen platform, which draws the windows into memory (for
// pictures and tests), cannot raise a window and says so each time one is
// shown. Those notes are dropped, as is Qt's note that the session has no
// runtime directory; every other message goes on as before.
#pragma once

namespace rollumo {

void quietOffscreenNotes();

} // namespace rollumo
