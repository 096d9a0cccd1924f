// The file a recording goes to: every line reaches the file with one
// write as soon as it is made, so a game that is killed keeps every line
// written before the kill, whole.
#pragma once

#include "script/line_sink.h"
#include "shell/result.h"

#include <memory>
#include <string>
#include <string_view>

namespace rollumo {

class RecordingFile final : public LineSink {
public:
    // Creates the file, or empties it; fails with strerror's text.
    static Result<std::unique_ptr<RecordingFile>> create(const std::string& path);

    // Takes `path` for a recording that begins later, and leaves it as it
    // is until then: a program that cannot start changes nothing on disk.
    // An existing regular file (where a link points, for a link) is
    // replaced at begin() by a new file written beside it (PATH.XXXXXX,
    // with the old one's mode); a new name is made at begin(); anything
    // else (a pipe, a terminal, /dev/full) is opened now and written as it
    // is. An advisory lock (flock) on the file at the path, held from here
    // (or from begin(), for a new name) to the end of the recording, keeps
    // a second recorder out. Fails with the whole message: "cannot create
    // PATH: WHY" or "PATH is being recorded by another rollumo", the path
    // escaped for a terminal.
    static Result<std::unique_ptr<RecordingFile>> claim(const std::string& path);
    // The recording begins: its file takes the path. Fails as claim() does.
    Result<void> begin();

    ~RecordingFile() override;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // Writes the line and its newline; fails when the write did, such as
    // on a full disk.
    Result<void> writeLine(std::string_view line) override;

    const std::string& path() const override { return path_; }

private:
    RecordingFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    static Failure cannotCreate(const std::string& path, int error);
    static Failure busy(const std::string& path);

    int fd_; // -1 until a claimed file begins
    std::string path_;
    std::string buffer_;
    // Until begin(): the file at the path, locked, which is then replaced
    // at `target_` (where a link points) with the mode `mode_`.
    int replaced_ = -1;
    std::string target_;
    unsigned mode_ = 0;
};

} // namespace rollumo
