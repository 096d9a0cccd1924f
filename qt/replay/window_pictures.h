// Pictures of the game's windows: one PNG per shown screen, named after
// the screen (PREFIX-frmgame.png, ...), as drawn now.
#pragma once

#include <string>

namespace rollumo {

class Program;
class QtHost;

// False (and why, naming the file) when a picture cannot be written.
bool writeWindowPictures(QtHost& host, Program& program, const std::string& prefix, std::string& why);

} // namespace rollumo
