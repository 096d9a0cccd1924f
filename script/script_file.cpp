#include "script/script_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rollumo {

Result<std::ifstream> openScript(const std::string& path)
{
    errno = 0;
    std::error_code ec;
    std::ifstream file;
    // A directory opens like a file here, then fails on the first read.
    if (std::filesystem::is_directory(path, ec)) errno = EISDIR;
    else file.open(path);
    if (file.is_open()) return file;
    return failure(std::strerror(errno ? errno : EIO));
}

bool openScript(const std::string& path, std::ifstream& file, std::string& why)
{
    auto opened = openScript(path);
    if (!opened) {
        why = opened.why();
        return false;
    }
    file = std::move(*opened);
    return true;
}

} // namespace rollumo
