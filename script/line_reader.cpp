#include "script/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <ios>
#include <new>

namespace rollumo {

namespace {
constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

LineReader::LineReader(std::istream& in, std::size_t limit) : source_(in.rdbuf()), limit_(limit) {}

// Makes at least `atLeast` unread bytes ready, unless the input ends first.
// Each read takes what the stream's buffer holds after one underflow, which
// on a file stream is one read() call: on a pipe that returns what has
// arrived, so no more is waited for than the line needs. A failing read
// throws: a file stream's buffer throws what read() said, and memory may
// run out.
bool LineReader::fill(std::size_t atLeast)
{
    if (end_ - begin_ >= atLeast) return true;
    if (buffer_.empty()) buffer_.resize(kChunk);
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
    end_ -= begin_;
    begin_ = 0;
    while (!atEnd_ && end_ < atLeast) {
        if (!source_ ||
            std::streambuf::traits_type::eq_int_type(source_->sgetc(), std::streambuf::traits_type::eof())) {
            atEnd_ = true;
            break;
        }
        // At least the byte sgetc() made ready; in_avail() then counts the
        // buffer, without asking the file how much more it has.
        const std::streamsize ready = std::max<std::streamsize>(source_->in_avail(), 1);
        const auto room = static_cast<std::streamsize>(buffer_.size() - end_);
        const std::streamsize got = source_->sgetn(buffer_.data() + end_, std::min(ready, room));
        if (got <= 0) {
            atEnd_ = true;
        } else {
            end_ += static_cast<std::size_t>(got);
            bytesRead_ += static_cast<std::uint64_t>(got);
        }
    }
    return end_ - begin_ >= atLeast;
}

bool LineReader::lineReady() const
{
    const auto from = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
    const auto to = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
    return started_ && failure_.empty() && std::find_if(from, to, [](char c) { return c == '\n' || c == '\r'; }) != to;
}

LineReader::Read LineReader::failed(std::string why)
{
    failure_ = std::move(why);
    atEnd_ = true;
    begin_ = end_ = 0;
    return {Kind::Failed, failure_};
}

LineReader::Read LineReader::next()
{
    if (!failure_.empty()) return {Kind::Failed, failure_};
    try {
        return skipping_ ? skipPiece() : nextLine();
    } catch (const std::ios_base::failure& e) {
        // A file stream's error code is what read() said; the text around
        // it names the library's function.
        const bool fromSystem = e.code().category() != std::iostream_category();
        return failed(fromSystem ? e.code().message() : e.what());
    } catch (const std::bad_alloc&) {
        return failed(std::strerror(ENOMEM));
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

LineReader::Read LineReader::nextLine()
{
    ++number_;
    line_.clear();
    if (!started_) {
        started_ = true;
        // Byte by byte: a short first line on a pipe must not wait for
        // three bytes.
        std::size_t matched = 0;
        while (matched < kByteOrderMark.size() && fill(matched + 1) &&
               buffer_[begin_ + matched] == kByteOrderMark[matched])
            ++matched;
        if (matched == kByteOrderMark.size()) begin_ += matched;
    }
    if (afterCr_) {
        afterCr_ = false;
        if (fill(1) && buffer_[begin_] == '\n') ++begin_; // the LF of a CRLF
    }
    bool any = false; // any byte of this line, its end included
    while (fill(1)) {
        const char* from = buffer_.data() + begin_;
        const char* to = buffer_.data() + end_;
        const char* stop = std::find_if(from, to, [](char c) { return c == '\n' || c == '\r'; });
        const auto length = static_cast<std::size_t>(stop - from);
        any = true;
        if (line_.size() + length > limit_) {
            // Told now; the rest is passed over by the calls that follow.
            line_.clear();
            skipping_ = true;
            return {Kind::TooLong, {}};
        }
        line_.append(from, length);
        begin_ += length;
        if (stop == to) continue;
        afterCr_ = *stop == '\r';
        ++begin_;
        return {Kind::Line, line_};
    }
    if (!any) {
        --number_;
        return {Kind::End, {}};
    }
    return {Kind::Line, line_, true};
}

LineReader::Read LineReader::skipPiece()
{
    std::size_t passed = 0;
    while (passed < limit_ && fill(1)) {
        const char* from = buffer_.data() + begin_;
        const char* to = buffer_.data() + end_;
        const char* stop = std::find_if(from, to, [](char c) { return c == '\n' || c == '\r'; });
        const auto length = static_cast<std::size_t>(stop - from);
        begin_ += length;
        passed += length;
        if (stop == to) continue;
        afterCr_ = *stop == '\r';
        ++begin_;
        skipping_ = false;
        return {Kind::Skipped, {}};
    }
    if (passed < limit_) skipping_ = false; // the input ended within the line
    return {Kind::Skipped, {}};
}

} // namespace rollumo
