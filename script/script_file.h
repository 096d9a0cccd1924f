// Opening a script file to read, with the reason when it cannot be.
#pragma once

#include "shell/result.h"

#include <fstream>
#include <string>

namespace rollumo {

// Opens `path`; fails with strerror's text when it cannot be read, a
// folder included.
Result<std::ifstream> openScript(const std::string& path);

} // namespace rollumo
