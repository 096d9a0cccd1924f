// Writing to a file descriptor until all is written: again after an
// interrupted or short write.
#pragma once

#include "shell/result.h"

#include <string_view>

namespace rollumo {

// Fails with strerror's text of the write that failed.
Result<void> writeAll(int fd, std::string_view data);

} // namespace rollumo
