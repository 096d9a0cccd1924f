#include "tools/file_input.h"

#include "script/ending_signals.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ios>
#include <poll.h>
#include <system_error>
#include <unistd.h>

namespace rollumo {

Result<int> FileInput::open(const std::string& path)
{
    std::error_code ec;
    // A folder opens like a file, then fails on the first read.
    if (std::filesystem::is_directory(path, ec)) return failure(std::strerror(EISDIR));
    // Not blocking, so that a FIFO opens before its writer comes; the
    // reads wait in poll(), which sees its first writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failure(std::strerror(errno));
    return fd;
}

FileInput::int_type FileInput::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (const int signal = ending_signals::received()) throw EndedBySignal{signal};
        pollfd waits[2] = {{fd_, POLLIN, 0}, {ending_signals::watchFd(), POLLIN, 0}};
        const int ready = ::poll(waits, waits[1].fd >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0 || waits[1].revents != 0) continue;
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
            return traits_type::to_int_type(*gptr());
        }
        if (n == 0) return traits_type::eof();
        if (errno != EINTR && errno != EAGAIN) break;
    }
    throw std::ios_base::failure("read", std::error_code(errno, std::system_category()));
}

} // namespace rollumo
