// The file a recording goes to: every line reaches the file with one
// write as soon as it is made, so a game that is killed keeps every line
// written before the kill, whole.
#pragma once

#include "script/line_sink.h"
#include "script/result.h"

#include <memory>
#include <string>
#include <string_view>

namespace rollumo {

class RecordingFile final : public LineSink {
public:
    // Creates the file, or empties it; fails with strerror's text.
    static Result<std::unique_ptr<RecordingFile>> create(const std::string& path);

    ~RecordingFile() override;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // Writes the line and its newline; fails when the write did, such as
    // on a full disk.
    Result<void> writeLine(std::string_view line) override;

    const std::string& path() const override { return path_; }

private:
    RecordingFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_;
    std::string path_;
    std::string buffer_;
};

} // namespace rollumo
