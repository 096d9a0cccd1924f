/*
 * Bytes gather in a fixed buffer that drain() hands to writeAll when it is full, flushed or
 * destroyed; the first error is kept and fails each later drain.
 */
#include "tools/file_output.h"

#include "shell/write_all.h"

namespace rollumo {

FileOutput::FileOutput(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

FileOutput::~FileOutput() { drain(); }

bool FileOutput::drain()
{
    if (failure_.empty()) {
        const auto written = writeAll(fd_, {pbase(), static_cast<std::size_t>(pptr() - pbase())});
        if (!written) failure_ = written.why();
    }
    // After a failure nothing more is written: the output is broken.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return failure_.empty();
}

FileOutput::int_type FileOutput::overflow(int_type ch)
{
    // Draining first makes room for the character that did not fit; an eof argument only drains.
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int FileOutput::sync() { return drain() ? 0 : -1; }

} // namespace rollumo
