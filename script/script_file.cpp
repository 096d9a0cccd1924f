#include "script/script_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rollumo {

bool openScript(const std::string& path, std::ifstream& file, std::string& why)
{
    errno = 0;
    std::error_code ec;
    // A directory opens like a file here, then fails on the first read.
    if (std::filesystem::is_directory(path, ec)) errno = EISDIR;
    else file.open(path);
    if (file.is_open()) return true;
    why = std::strerror(errno ? errno : EIO);
    return false;
}

} // namespace rollumo
