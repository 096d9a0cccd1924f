// An input buffer on a file descriptor that waits for input and for the
// signals that end the program at once: a pipe or a terminal that holds
// back its next line cannot keep SIGTERM from ending the run.
#pragma once

#include "shell/result.h"

#include <array>
#include <cstddef>
#include <streambuf>
#include <string>

namespace rollumo {

// Thrown out of a read, or out of a tick, once an ending signal has come.
struct EndedBySignal {
    int signal;
};

class FileInput final : public std::streambuf {
public:
    // Reads `fd`, which it does not close.
    explicit FileInput(int fd) : fd_(fd) {}
    // Opens `path` to read, as a script is opened: fails with strerror's
    // text, a folder included. A pipe is opened without waiting for its
    // writer.
    static Result<int> open(const std::string& path);

protected:
    // A read that fails throws std::ios_base::failure with read()'s error
    // code, as a file stream's buffer does.
    int_type underflow() override;

private:
    int fd_;
    std::array<char, std::size_t{64} * 1024> buffer_;
};

} // namespace rollumo
