#include "script/ending_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace rollumo::ending_signals {

namespace {

volatile std::sig_atomic_t g_received = 0;
volatile std::sig_atomic_t g_atOnce = 0;
int g_pipe[2] = {-1, -1};

void onEndingSignal(int signal)
{
    if (g_received != 0 || g_atOnce != 0) ::_exit(128 + signal);
    g_received = signal;
    // The pipe is never read: one byte keeps it readable for good.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void install()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    if (g_pipe[0] >= 0) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // Calls the handler interrupts go on; a wait watches watchFd().
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // One ignored from the start stays so: nohup's SIGHUP, a
        // background job's SIGINT.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int received() { return g_received; }

int watchFd() { return g_pipe[0]; }

void endAtOnce(bool on) { g_atOnce = on ? 1 : 0; }

} // namespace rollumo::ending_signals
