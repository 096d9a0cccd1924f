// The solver at every difficulty, each in a process of its own so that its
// peak memory is its own: time, states expanded, peak RSS, and the route's
// ticks and seconds of play (64 ticks a second).
#include "script/headless_host.h"
#include "shell/difficulty.h"
#include "solve/route_script.h"
#include "solve/solver.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>

namespace {

// Crosses from child to parent as raw bytes through a pipe, so each member must be a plain value;
// a string or pointer would refer to the child's memory.
struct Figures {
    int won = 0;
    long ticks = 0;
    int squares = 0, lives = 0;
    double seconds = 0;
    unsigned long long states = 0;
};

Figures solveOnce(std::size_t option)
{
    using namespace rollumo;
    std::ostringstream events;
    HeadlessHost host(events);
    Program program(host);
    solve::playToStart(program, option);
    // The clock starts once the game has been played to its start, so `seconds` covers the search
    // alone, while peak RSS covers the whole child.
    const auto started = std::chrono::steady_clock::now();
    const solve::Solution s = solve::solve(program);
    Figures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    f.won = s.won;
    f.ticks = static_cast<long>(s.route.size());
    f.squares = s.squares;
    f.lives = s.lives;
    f.states = s.statesExpanded;
    return f;
}

} // namespace

int main()
{
    std::printf("%-11s %4s %6s %7s %7s %5s %8s %12s %9s\n", "difficulty", "win", "ticks", "play s", "squares", "lives",
                "solve s", "states", "peak RSS");
    int status = 0;
    for (std::size_t option = 0; option < rollumo::kDifficulties.size(); ++option) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            close(fds[0]);
            const Figures f = solveOnce(option);
            const ssize_t n = write(fds[1], &f, sizeof f);
            // _exit skips the stdio flush, so table rows still buffered at the fork are not
            // printed again by the child.
            _exit(n == static_cast<ssize_t>(sizeof f) ? 0 : 1);
        }
        // The parent drops its write end before reading: a child that dies early then gives end of
        // file and a `failed` row, not a read that blocks for ever.
        close(fds[1]);
        Figures f;
        const ssize_t n = read(fds[0], &f, sizeof f);
        close(fds[0]);
        int wstatus = 0;
        rusage usage{};
        // wait4 reports this one child's usage, so an earlier, larger peak cannot hide it.
        wait4(child, &wstatus, 0, &usage);
        if (n != static_cast<ssize_t>(sizeof f) || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
            std::printf("%-11s failed\n", rollumo::kDifficulties[option].word.data());
            status = 1;
            continue;
        }
        // 640 ticks print as 10.00 s of play; ru_maxrss is in kilobytes on Linux.
        std::printf("%-11s %4s %6ld %7.2f %7d %5d %8.2f %12llu %6ld MB\n", rollumo::kDifficulties[option].word.data(),
                    f.won ? "yes" : "no", f.ticks, static_cast<double>(f.ticks) / 64, f.squares, f.lives, f.seconds,
                    f.states, usage.ru_maxrss / 1024);
    }
    return status;
}
