// The file a recording goes to: every line reaches the file with one
// write as soon as it is made, so a game that is killed keeps every line
// written before the kill, whole.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rollumo {

class RecordingFile {
public:
    // Creates the file, or empties it; null (and why) when it cannot.
    static std::unique_ptr<RecordingFile> create(const std::string& path, std::string& why);

    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // Writes the line and its newline; false (and why) when the write
    // failed, such as on a full disk.
    bool writeLine(std::string_view line, std::string& why);

    const std::string& path() const { return path_; }

private:
    RecordingFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_;
    std::string path_;
    std::string buffer_;
};

} // namespace rollumo
