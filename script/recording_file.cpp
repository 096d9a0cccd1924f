#include "script/recording_file.h"

#include "script/value_text.h"
#include "shell/write_all.h"

#include <cerrno>
#include <cstdlib> // mkostemp
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h> // flock
#include <sys/stat.h>
#include <unistd.h> // access, close

namespace rollumo {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `fd` is still the file at `path`: another recorder may have put
// its own file in its place since it was opened.
bool stillAt(int fd, const std::string& path)
{
    struct stat held {};
    struct stat now {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && sameFile(held, now);
}

// Locks `fd` for this recording; false when another holds it, or errno
// says why not.
bool lockFor(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// The folder a new file beside `path` goes in must take one.
int folderRefuses(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

} // namespace

Result<std::unique_ptr<RecordingFile>> RecordingFile::create(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return failure(std::strerror(errno));
    return std::unique_ptr<RecordingFile>(new RecordingFile(fd, path));
}

Failure RecordingFile::cannotCreate(const std::string& path, int error)
{
    return failure(joined("cannot create ", escapedForTerminal(path), ": ", std::strerror(error)));
}

Failure RecordingFile::busy(const std::string& path)
{
    return failure(joined(escapedForTerminal(path), " is being recorded by another rollumo"));
}

Result<std::unique_ptr<RecordingFile>> RecordingFile::claim(const std::string& path)
{
    // A file that another recorder replaces meanwhile is looked at again;
    // it cannot go on doing so for long.
    for (int attempt = 0; attempt < 16; ++attempt) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return cannotCreate(path, errno);
            // A new name: made at begin().
            if (const int error = folderRefuses(path)) return cannotCreate(path, error);
            return std::unique_ptr<RecordingFile>(new RecordingFile(-1, path));
        }
        if (S_ISDIR(st.st_mode)) return cannotCreate(path, EISDIR);
        if (!S_ISREG(st.st_mode)) {
            // A stream: no file to replace, nor one another game could
            // mix into; several may write to one terminal.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) return cannotCreate(path, errno);
            return std::unique_ptr<RecordingFile>(new RecordingFile(fd, path));
        }
        // The file a link names is the one replaced, beside itself: the
        // link stays, and so does a name such as /dev/stdout that stands
        // for a file elsewhere.
        std::error_code ec;
        std::string target = std::filesystem::canonical(path, ec).string();
        if (ec == std::errc::no_such_file_or_directory) continue;
        if (ec) return cannotCreate(path, ec.value());
        // Opened to write, so that a file the user may not write is
        // refused as before, but left whole.
        const int old = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (old < 0) {
            if (errno == ENOENT) continue;
            return cannotCreate(path, errno);
        }
        if (!lockFor(old)) {
            const int error = errno;
            ::close(old);
            return error == EWOULDBLOCK ? busy(path) : cannotCreate(path, error);
        }
        if (!stillAt(old, target)) {
            ::close(old);
            continue;
        }
        if (const int error = folderRefuses(target)) {
            ::close(old);
            return cannotCreate(path, error);
        }
        std::unique_ptr<RecordingFile> file(new RecordingFile(-1, path));
        file->target_ = std::move(target);
        file->replaced_ = old;
        file->mode_ = st.st_mode & 07777;
        return file;
    }
    return cannotCreate(path, EBUSY);
}

Result<void> RecordingFile::begin()
{
    if (fd_ >= 0) return {}; // a stream
    if (replaced_ < 0) {
        // A new name. Made now, it is found by a recorder that comes later,
        // which then finds it locked; one that came in the moment between
        // has it first.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ < 0) return errno == EEXIST ? busy(path_) : cannotCreate(path_, errno);
        if (lockFor(fd_)) return {};
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        return error == EWOULDBLOCK ? busy(path_) : cannotCreate(path_, error);
    }
    // The new file beside the old one is nobody else's yet; it keeps the
    // mode of the one it replaces, and takes its lock along into its place:
    // a recorder that comes next finds the path's file locked, and one that
    // locked the old file just as it went sees that it is no longer there.
    std::string beside = target_ + ".XXXXXX";
    const int fd = ::mkostemp(beside.data(), O_CLOEXEC);
    if (fd < 0) return cannotCreate(path_, errno);
    if (!lockFor(fd) || ::fchmod(fd, mode_) != 0 || ::rename(beside.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(beside.c_str());
        return cannotCreate(path_, error);
    }
    fd_ = fd;
    ::close(replaced_);
    replaced_ = -1;
    return {};
}

RecordingFile::~RecordingFile()
{
    if (replaced_ >= 0) ::close(replaced_);
    if (fd_ >= 0) ::close(fd_);
}

Result<void> RecordingFile::writeLine(std::string_view line)
{
    if (fd_ < 0) return failure(std::strerror(EBADF)); // not begun
    buffer_.assign(line);
    buffer_ += '\n';
    return writeAll(fd_, buffer_);
}

} // namespace rollumo
