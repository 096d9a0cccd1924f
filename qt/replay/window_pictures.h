// Pictures of the game's windows: one PNG per shown screen, named after
// the screen (PREFIX-frmgame.png, ...), as drawn now.
#pragma once

#include "shell/result.h"

#include <string>
#include <string_view>

namespace rollumo {

class Program;
class QtHost;

// The file a screen's picture goes to: PREFIX-SCREEN.png.
std::string picturePath(const std::string& prefix, std::string_view screen);

// Fails, saying why and naming the file, when a picture cannot be written.
Result<void> writeWindowPictures(QtHost& host, Program& program, const std::string& prefix);

} // namespace rollumo
