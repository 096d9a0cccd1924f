#include "script/recording_file.h"

#include "script/write_all.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h> // close

namespace rollumo {

Result<std::unique_ptr<RecordingFile>> RecordingFile::create(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return failure(std::strerror(errno));
    return std::unique_ptr<RecordingFile>(new RecordingFile(fd, path));
}

RecordingFile::~RecordingFile() { ::close(fd_); }

Result<void> RecordingFile::writeLine(std::string_view line)
{
    buffer_.assign(line);
    buffer_ += '\n';
    return writeAll(fd_, buffer_);
}

} // namespace rollumo
