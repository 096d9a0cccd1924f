// An output buffer on a file descriptor that keeps the reason of the first
// write that failed, which an ostream's state alone does not.
#pragma once

#include <array>
#include <cstddef>
#include <streambuf>
#include <string>

namespace rollumo {

class FileOutput final : public std::streambuf {
public:
    explicit FileOutput(int fd);
    ~FileOutput() override;
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // Why the first failed write failed; empty while none has.
    const std::string& failure() const { return failure_; }

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    bool drain();

    int fd_;
    std::string failure_;
    std::array<char, std::size_t{64} * 1024> buffer_;
};

} // namespace rollumo
