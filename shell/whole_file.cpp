#include "shell/whole_file.h"

#include "shell/write_all.h"

#include <cerrno>
#include <cstdlib> // mkostemp
#include <cstring>
#include <fcntl.h> // O_CLOEXEC
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace rollumo {

Result<void> writeWholeFile(const std::string& path, std::string_view data)
{
    // A link's file is replaced where it points; a new name is made.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    const std::string target = ec ? path : real.string();
    std::string beside = target + ".XXXXXX";
    const int fd = ::mkostemp(beside.data(), O_CLOEXEC);
    if (fd < 0) return failure(std::strerror(errno));
    const auto fail = [&](int error) {
        ::unlink(beside.c_str());
        return failure(std::strerror(error));
    };
    // mkostemp makes it 0600; a new file is 0666 less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (auto written = writeAll(fd, data); !written) {
        ::close(fd);
        ::unlink(beside.c_str());
        return written.failure();
    }
    // A file system may report a failed write only at the close.
    if (::close(fd) != 0) return fail(errno);
    if (::rename(beside.c_str(), target.c_str()) != 0) return fail(errno);
    return {};
}

} // namespace rollumo
