// The solver at every difficulty, and on Easy layouts planted with no win,
// each in a process of its own so that its peak memory is its own: time,
// states expanded, the most the search counted against its budget (1 GiB),
// peak RSS, and the route's ticks and seconds of play (64 ticks a second)
// or how the search ended without one.
#include "script/headless_host.h"
#include "shell/difficulty.h"
#include "solve/route_script.h"
#include "solve/solver.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>

namespace {

using rollumo::PlayfieldControls;

// A null plant leaves the layout as the game sets it up.
struct Case {
    const char* name;
    std::size_t option;
    void (*plant)(PlayfieldControls&);
};

const std::array kCases{
    Case{"easy", 0, nullptr},
    Case{"medium", 1, nullptr},
    Case{"hard", 2, nullptr},
    Case{"impossible", 3, nullptr},
    Case{"easy, squares 21 and 22 black", 0,
         [](PlayfieldControls& c) {
             c.wall[21].BackColor = rollumo::colors::black;
             c.wall[22].BackColor = rollumo::colors::black;
         }},
    Case{"easy, the exit black", 0,
         [](PlayfieldControls& c) { c.wall[rollumo::walls::exit].BackColor = rollumo::colors::black; }},
    Case{"easy, the goal black", 0, [](PlayfieldControls& c) { c.wall[46].BackColor = rollumo::colors::black; }},
};

// Sent through a pipe as raw bytes, so it must hold plain numbers only: a string or pointer would
// mean nothing in the parent.
struct Figures {
    int won = 0, overBudget = 0;
    long ticks = 0;
    int squares = 0, lives = 0;
    double seconds = 0;
    unsigned long long states = 0;
    unsigned long long heldMiB = 0;
};

Figures solveOnce(const Case& c)
{
    using namespace rollumo;
    std::ostringstream events;
    HeadlessHost host(events);
    Program program(host);
    solve::playToStart(program, c.option);
    if (c.plant) {
        c.plant(program.frmgame.c());
        // Needed after a write to the walls from outside the rules: wall edges are cached, and a
        // plant that moved a wall would otherwise leave old ones in use.
        program.frmgame.wallsMoved();
    }
    // Started after the setup and planting, so the time is the search's alone.
    const auto started = std::chrono::steady_clock::now();
    const solve::Solution s = solve::solve(program);
    Figures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    f.won = s.won;
    f.overBudget = s.overBudget;
    f.ticks = static_cast<long>(s.route.size());
    f.squares = s.squares;
    f.lives = s.lives;
    f.states = s.statesExpanded;
    // Bytes to whole MiB, rounded down; the full 1 GiB budget would show as 1024.
    f.heldMiB = s.peakBytes >> 20;
    return f;
}

} // namespace

int main()
{
    std::printf("%-30s %6s %7s %7s %5s %8s %12s %9s %9s\n", "case", "ticks", "play s", "squares", "lives", "solve s",
                "states", "held", "peak RSS");
    int status = 0;
    for (const Case& c : kCases) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            close(fds[0]);
            const Figures f = solveOnce(c);
            const ssize_t n = write(fds[1], &f, sizeof f);
            // _exit skips the flushing of stdio: rows the parent had printed but not yet flushed
            // were copied by fork and would come out twice.
            _exit(n == static_cast<ssize_t>(sizeof f) ? 0 : 1);
        }
        // With the parent's copy of the write end closed, a child that dies without writing makes
        // the read return 0 instead of blocking for ever.
        close(fds[1]);
        Figures f;
        const ssize_t n = read(fds[0], &f, sizeof f);
        close(fds[0]);
        int wstatus = 0;
        rusage usage{};
        // wait4 reports the usage of this one child, where getrusage for all children would give
        // the largest peak so far.
        wait4(child, &wstatus, 0, &usage);
        // A failed case gets its own row and makes the exit status 1, but the remaining cases
        // still run.
        if (n != static_cast<ssize_t>(sizeof f) || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
            std::printf("%-30s failed\n", c.name);
            status = 1;
            continue;
        }
        // Without a route, one field of 28 characters replaces four columns (6, 7, 7 and 5 wide
        // with three spaces), so the later ones stay aligned. A route of 1600 ticks shows as 25.00
        // seconds of play.
        if (f.won)
            std::printf("%-30s %6ld %7.2f %7d %5d", c.name, f.ticks, static_cast<double>(f.ticks) / 64, f.squares,
                        f.lives);
        else std::printf("%-30s %-28s", c.name, f.overBudget ? "over budget" : "no route");
        std::printf(" %8.2f %12llu %5llu MiB %5ld MiB\n", f.seconds, f.states, f.heldMiB, usage.ru_maxrss / 1024);
    }
    return status;
}
