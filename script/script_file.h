// Opening a script file to read, with the reason when it cannot be.
#pragma once

#include <fstream>
#include <string>

namespace rollumo {

// Opens `path`; false (and why, as strerror says it) when it cannot be
// read, a folder included.
bool openScript(const std::string& path, std::ifstream& file, std::string& why);

} // namespace rollumo
