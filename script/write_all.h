// Writing to a file descriptor until all is written: again after an
// interrupted or short write.
#pragma once

#include <string_view>

namespace rollumo {

// 0 once all of `data` is written, or the errno of the write that failed.
int writeAll(int fd, std::string_view data);

} // namespace rollumo
