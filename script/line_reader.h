// Splits a script into lines as rollumo-sim reads it. LF, CRLF and a bare
// CR each end a line; a UTF-8 byte-order mark before the first line is
// skipped; a line longer than the limit is reported as soon as it passes
// the limit, then passed over a piece at a time without being held in
// memory, so that even a line with no end holds no caller up; a read that
// fails says why. A line is handed out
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

    // Skipped: a piece of the rest of a line too long, passed over.
    enum class Kind : std::uint8_t { Line, TooLong, Skipped, Failed, End };
    struct Read {
        Kind kind;
        std::string_view text; // the line; for Failed, why
        bool unended = false;  // a Line the input ended within, before its line end
    };
    // The next line, or the next piece of one too long; its text lasts
    // until the next call. A piece reads no more than the limit.
    Read next();
    // Whether the next line is already buffered whole, so that next() needs
    // no read that could wait for the writer.
    bool lineReady() const;
    // The number of the line last returned (from 1), or of the one that
    // could not be read.
    long long number() const { return number_; }
    // Bytes taken from the input so far.
    std::uint64_t bytesRead() const { return bytesRead_; }

private:
    Read nextLine();
    Read skipPiece();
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
    bool skipping_ = false; // within a line too long
    std::uint64_t bytesRead_ = 0;
};

} // namespace rollumo
