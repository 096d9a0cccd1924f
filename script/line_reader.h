// Splits a script into lines as rollumo-sim reads it. LF, CRLF and a bare
// CR each end a line; a UTF-8 byte-order mark before the first line is
// skipped; a line longer than the limit is reported and passed over without
// being held in memory; a read that fails says why. A line is handed out
// as soon as its end has arrived: on a pipe or a terminal the reader never
// waits for more input than that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace rollumo {

class LineReader {
public:
    // Bytes in a line, its end not counted.
    static constexpr std::size_t kDefaultLimit = std::size_t{1} << 20;

    explicit LineReader(std::istream& in, std::size_t limit = kDefaultLimit);

    enum class Kind : std::uint8_t { Line, TooLong, Failed, End };
    struct Read {
        Kind kind;
        std::string_view text; // the line; for Failed, why
    };
    // The next line; its text lasts until the next call.
    Read next();
    // Whether the next line is already buffered whole, so that next() needs
    // no read that could wait for the writer.
    bool lineReady() const;
    // The number of the line last returned (from 1), or of the one that
    // could not be read.
    long long number() const { return number_; }

private:
    bool fill(std::size_t atLeast);
    Read failed(std::string why);

    std::streambuf* source_;
    std::size_t limit_;
    std::string buffer_;
    std::size_t begin_ = 0, end_ = 0; // unread bytes of buffer_
    std::string line_;
    std::string failure_;
    long long number_ = 0;
    bool started_ = false;
    bool afterCr_ = false;
    bool atEnd_ = false;
};

} // namespace rollumo
