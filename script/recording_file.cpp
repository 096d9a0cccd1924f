#include "script/recording_file.h"

#include "script/write_all.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>   // close

namespace rollumo {

std::unique_ptr<RecordingFile> RecordingFile::create(const std::string& path, std::string& why)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<RecordingFile>(new RecordingFile(fd, path));
}

RecordingFile::~RecordingFile() { ::close(fd_); }

bool RecordingFile::writeLine(std::string_view line, std::string& why)
{
    buffer_.assign(line);
    buffer_ += '\n';
    if (const int error = writeAll(fd_, buffer_)) {
        why = std::strerror(error);
        return false;
    }
    return true;
}

} // namespace rollumo
