/*
 * Hands the rest of the view to write until none is left; a write of 0 bytes fails as EIO instead
 * of looping forever.
 */
#include "shell/write_all.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace rollumo {

Result<void> writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failure(std::strerror(n < 0 ? errno : EIO));
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

} // namespace rollumo
