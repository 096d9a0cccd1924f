// Pictures of the game's windows: one PNG per shown screen, named after
// the screen (PREFIX-frmgame.png, ...), as drawn now.
#pragma once

#include "shell/result.h"

#include <string>

namespace rollumo {

class Program;
class QtHost;

// Fails, saying why and naming the file, when a picture cannot be written.
Result<void> writeWindowPictures(QtHost& host, Program& program, const std::string& prefix);

} // namespace rollumo
