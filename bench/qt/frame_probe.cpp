// The game as it runs for the player, played by a hand of its own, with
// what its frames cost counted in the process:
//   rollumo_frame_probe [--level 1|2] [--warmup TICKS] [--ticks TICKS]
//                       [--trace FILE] [--where] [GAME OPTIONS...]
// Easy is chosen and played (the replay of the first two lines); the
// probe then holds the down arrow for half a second, the up arrow for half
// a second, and rests two seconds, over and over, as a player would, and
// in level 2 rolls the ball into the exit, then leaves it there. After the warm-up it
// counts, over the next TICKS ticks of the play screen, the calls to the
// allocator's entry points (replaced here: every malloc, calloc, realloc
// and aligned allocation of every library) and the frames drawn, prints
// them on standard error and ends the game. With --where each of those
// allocations also prints its call stack there (symbols as the dynamic
// linker sees them; c++filt makes them readable). Under callgrind
// (--instr-atstart=no) it measures only those ticks. With --trace it
// writes each frame the play surface put out: its time in nanoseconds
// since the first, then its rectangles (device pixels), for
// equal_work_client. Not part of the game.
#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/launch/run_game.h"
#include "qt/windows/frame_surface.h"
#include "qt/windows/screen_window.h"
#include "shell/virtual_keys.h"

#include <QCoreApplication>

#include <valgrind/callgrind.h>

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {
std::atomic<unsigned long long> allocations{0};
// --where, once counting started: each allocation prints its stack.
std::atomic<bool> showWhere{false};
thread_local bool inWhere = false;

void counted(const char* entry, std::size_t n)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (!showWhere.load(std::memory_order_relaxed) || inWhere) return;
    // backtrace() and backtrace_symbols_fd() allocate nothing once
    // backtrace() has run once (it loads its unwinder then).
    inWhere = true;
    void* frames[48];
    const int depth = backtrace(frames, 48);
    char head[96];
    const int length = std::snprintf(head, sizeof head, "== %s(%zu), thread %d\n", entry, n, gettid());
    if (length > 0 && write(2, head, std::size_t(length)) < 0) {}
    backtrace_symbols_fd(frames + 2, depth - 2, 2);
    inWhere = false;
}
} // namespace

extern "C" {
void* malloc(std::size_t n)
{
    counted("malloc", n);
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size)
{
    counted("calloc", n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n)
{
    counted("realloc", n);
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n)
{
    counted("memalign", n);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** p, std::size_t alignment, std::size_t n)
{
    *p = memalign(alignment, n);
    return *p ? 0 : 12; // ENOMEM
}
}

namespace rollumo {
namespace {

struct Options {
    int level = 1;
    long warmup = 256;
    long ticks = 1280;
    const char* trace = nullptr;
    bool where = false;
};

long number(const char* text, const char* what)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!*text || *end || n < 0) {
        std::fprintf(stderr, "rollumo_frame_probe: %s: not a count: %s\n", what, text);
        std::exit(2);
    }
    return n;
}

class Probe {
public:
    Probe(const Options& options, QtHost& host, Program& program) : o_(options), host_(host), program_(program)
    {
        if (o_.trace && !(trace_ = std::fopen(o_.trace, "w"))) {
            std::fprintf(stderr, "rollumo_frame_probe: %s: %s\n", o_.trace, std::strerror(errno));
            std::exit(1);
        }
        host.setTickObserver([this](const QtHost::TickRecord& r) {
            if (r.screen == &program_.frmgame) tick(r);
        });
    }

private:
    void tick(const QtHost::TickRecord& r)
    {
        ++ticks_;
        GameScreen& game = program_.frmgame;
        if (ticks_ == 1 && o_.level == 2) {
            PlayfieldControls& k = game.c();
            k.shpball.Left = k.wall[32].Left + (k.wall[32].Width - k.shpball.Width) / 2;
            k.shpball.Top = k.wall[32].Top + (k.wall[32].Height - k.shpball.Height) / 2;
        }
        if (ticks_ == 2 && trace_) watchSurface();
        // Down for half a second, up for half a second, then a rest (in
        // level 1: in level 2 the ball stays at its start, out of the
        // falling balls' way, while everything else moves).
        const long phase = o_.level == 1 ? ticks_ % 192 : -1;
        if (phase == 10) program_.lifecycle.keyDown(game, vk::down, 0);
        if (phase == 42) {
            program_.lifecycle.keyUp(game, vk::down, 0);
            program_.lifecycle.keyDown(game, vk::up, 0);
        }
        if (phase == 74) program_.lifecycle.keyUp(game, vk::up, 0);
        if (ticks_ == o_.warmup) {
            if (o_.where) showWhere = true;
            allocationsAtStart_ = allocations.load();
            CALLGRIND_START_INSTRUMENTATION;
        }
        if (ticks_ > o_.warmup && r.ran != lastRan_) ++frames_;
        lastRan_ = r.ran;
        if (ticks_ == o_.warmup + o_.ticks) {
            CALLGRIND_STOP_INSTRUMENTATION;
            showWhere = false;
            const unsigned long long n = allocations.load() - allocationsAtStart_;
            std::fprintf(stderr, "level %d: %ld ticks, %ld frames, %llu allocations, %.2f per frame\n", o_.level,
                         o_.ticks, frames_, n, frames_ ? double(n) / double(frames_) : 0.0);
            if (trace_) std::fclose(trace_);
            trace_ = nullptr;
            QCoreApplication::exit(0);
        }
    }

    void watchSurface()
    {
        ScreenWindow* window = host_.window(program_.frmgame);
        FrameSurface* surface = window ? window->surface() : nullptr;
        if (!surface) return;
        const QSize size = surface->frame().size();
        std::fprintf(trace_, "surface %d %d\n", size.width(), size.height());
        surface->setPresented([this](std::span<const QRect> rects) {
            if (!trace_) return;
            const auto now = std::chrono::steady_clock::now();
            if (!traceStarted_) traceStart_ = now, traceStarted_ = true;
            std::fprintf(trace_, "%lld %zu",
                         static_cast<long long>(std::chrono::nanoseconds(now - traceStart_).count()), rects.size());
            for (const QRect& r : rects) std::fprintf(trace_, " %d %d %d %d", r.x(), r.y(), r.width(), r.height());
            std::fputc('\n', trace_);
        });
    }

    Options o_;
    QtHost& host_;
    Program& program_;
    std::FILE* trace_ = nullptr;
    bool traceStarted_ = false;
    std::chrono::steady_clock::time_point traceStart_;
    long ticks_ = 0;
    long frames_ = 0;
    long long lastRan_ = -1;
    unsigned long long allocationsAtStart_ = 0;
};

} // namespace
} // namespace rollumo

int main(int argc, char** argv)
{
    rollumo::Options options;
    void* warm[1];
    backtrace(warm, 1); // its unwinder loaded now, before any count
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && a == "--level") options.level = argv[++i][0] == '2' ? 2 : 1;
        else if (i + 1 < argc && a == "--warmup") options.warmup = std::max(1L, rollumo::number(argv[++i], "--warmup"));
        else if (i + 1 < argc && a == "--ticks") options.ticks = std::max(1L, rollumo::number(argv[++i], "--ticks"));
        else if (i + 1 < argc && a == "--trace") options.trace = argv[++i];
        else if (a == "--where") options.where = true;
        else args.push_back(argv[i]);
    }
    // Easy, then Play!; the player (the probe) takes over.
    char script[] = "/tmp/rollumo_frame_probe_XXXXXX";
    const int fd = mkstemp(script);
    if (fd < 0) return 1;
    const char lines[] = "click frmstart.opt(0)\nclick frmstart.cmdplay\n";
    if (write(fd, lines, sizeof lines - 1) != static_cast<ssize_t>(sizeof lines - 1)) return 1;
    close(fd);
    char replay[] = "--replay";
    args.push_back(replay);
    args.push_back(script);
    args.push_back(nullptr);
    std::unique_ptr<rollumo::Probe> probe;
    const int rc = rollumo::runGame(static_cast<int>(args.size()) - 1, args.data(),
                                    [&](rollumo::QtHost& host, rollumo::Program& program) {
                                        probe = std::make_unique<rollumo::Probe>(options, host, program);
                                    });
    unlink(script);
    return rc;
}
