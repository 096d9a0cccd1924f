#include "script/script_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rollumo {

namespace {

// Opens `path` into `file`, which both forms then keep: a file stream is
// better not move-assigned (GCC 12 warns on its swap).
Result<void> openInto(const std::string& path, std::ifstream& file)
{
    errno = 0;
    std::error_code ec;
    // A directory opens like a file here, then fails on the first read.
    if (std::filesystem::is_directory(path, ec)) errno = EISDIR;
    else file.open(path);
    if (file.is_open()) return {};
    return failure(std::strerror(errno ? errno : EIO));
}

} // namespace

Result<std::ifstream> openScript(const std::string& path)
{
    std::ifstream file;
    if (auto opened = openInto(path, file); !opened) return opened.failure();
    return file;
}

} // namespace rollumo
