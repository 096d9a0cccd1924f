// Writing a file whole or not at all: the bytes go to a new file beside it,
// which takes the name only once every byte is written and the file is
// closed. Whoever reads the name finds the old file or the new one, never
// half of one; a failed write leaves nothing behind.
#pragma once

#include "shell/result.h"

#include <string>
#include <string_view>

namespace rollumo {

// Puts `data` at `path` (a file is replaced; a link's file is replaced
// where it points), with the mode a new file gets. Fails with strerror's
// text of the step that failed.
Result<void> writeWholeFile(const std::string& path, std::string_view data);

} // namespace rollumo
