/*
 * Feeds a line reader from a descriptor without holding up the event loop. The notifier calls
 * readArrived(), which drains the descriptor into held_ and emits arrived(); underflow() swaps
 * held_ into the get area once the reader has used up the last one. A reader that must not block
 * asks wouldWait() before each line, since underflow() polls without a time limit when nothing is
 * held. The buffers and flags have no lock, so reader and notifier belong on one thread.
 */
#include "qt/replay/arriving_script.h"

#include "script/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ios>
#include <poll.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace rollumo {

namespace {

// More than a line's limit, so that a line too long is passed over
// without waiting; beyond it the pipe is left to hold the rest.
constexpr std::size_t kHeldAtMost = LineReader::kDefaultLimit + std::size_t{64} * 1024;

bool hasLineEnd(std::string_view bytes) { return bytes.find_first_of("\r\n") != std::string_view::npos; }

// The stream owns the buffer it reads.
class ArrivingStream final : public std::istream {
public:
    // The base is initialised first, so get() runs before the move empties the pointer.
    explicit ArrivingStream(std::unique_ptr<ArrivingScript> buffer)
        : std::istream(buffer.get()), buffer_(std::move(buffer))
    {
    }

private:
    std::unique_ptr<ArrivingScript> buffer_;
};

} // namespace

ArrivingScript::ArrivingScript(int fd) : fd_(fd) { ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK); }

QSocketNotifier& ArrivingScript::notifier() const
{
    if (!notifier_) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &ArrivingScript::readArrived);
    }
    return *notifier_;
}

void ArrivingScript::watch(bool on) const
{
    // Switching off needs no notifier, so none is made just for that.
    if (on || notifier_) notifier().setEnabled(on);
}

ArrivingScript::~ArrivingScript()
{
    // Goes before the close, so that it never watches a descriptor number that is closed or
    // reused.
    notifier_.reset();
    ::close(fd_);
}

Result<std::unique_ptr<std::istream>> ArrivingScript::open(const std::string& path)
{
    std::error_code ec;
    // A check that fails counts as no directory; the open below then reports the reason.
    if (std::filesystem::is_directory(path, ec)) return std::unique_ptr<std::istream>();
    // Not blocking: a FIFO opens before its writer comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failure(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISBLK(st.st_mode) || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::unique_ptr<std::istream>();
    }
    return std::unique_ptr<std::istream>(std::make_unique<ArrivingStream>(std::make_unique<ArrivingScript>(fd)));
}

void ArrivingScript::readArrived()
{
    char chunk[64 * 1024];
    bool any = false;
    while (!ended_ && held_.size() < kHeldAtMost) {
        const ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, kHeldAtMost - held_.size()));
        if (n > 0) {
            const std::string_view got(chunk, static_cast<std::size_t>(n));
            lineEndHeld_ = lineEndHeld_ || hasLineEnd(got);
            held_.append(got);
            any = true;
        } else if (n == 0) {
            // The end counts as news too: without arrived() a waiting reader would never come to
            // see it.
            ended_ = any = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else {
            error_ = errno;
            ended_ = any = true;
        }
    }
    // Full, or over: the notifier rests until the reader has taken more.
    watch(!ended_ && held_.size() < kHeldAtMost);
    if (any) emit arrived();
}

bool ArrivingScript::wouldWait() const
{
    if (ended_ || lineEndHeld_) return false;
    if (!notifier_) watch(held_.size() < kHeldAtMost);
    // A line may be split between the unread get area and held_, so both count. With 10 bytes left
    // here, 20 held and no line end, the reader would wait; once the sum passes the limit it need
    // not, as the line is too long already.
    const std::string_view handing(gptr(), static_cast<std::size_t>(egptr() - gptr()));
    return !hasLineEnd(handing) && handing.size() + held_.size() <= LineReader::kDefaultLimit;
}

ArrivingScript::int_type ArrivingScript::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (held_.empty() && !ended_) {
        // Asked without asking wouldWait() first: wait here, as a file
        // stream would.
        pollfd wait{fd_, POLLIN, 0};
        while (::poll(&wait, 1, -1) < 0 && errno == EINTR) {}
        readArrived();
    }
    handing_.swap(held_);
    held_.clear();
    lineEndHeld_ = false;
    if (!ended_) watch(true);
    setg(handing_.data(), handing_.data(), handing_.data() + handing_.size());
    if (!handing_.empty()) return traits_type::to_int_type(*gptr());
    // Reached only with nothing left to hand over, so bytes read before the failure are delivered
    // first.
    if (error_ != 0) throw std::ios_base::failure("read", std::error_code(error_, std::system_category()));
    return traits_type::eof();
}

} // namespace rollumo
