// One gametimer tick of a level-1 and of a level-2 game, through the same
// entry the hosts use; and the sim's `tick N` loop.
#include "script/recorder.h"
#include "script/recording_file.h"
#include "script/simulation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

namespace rollumo {
namespace {

struct Playing {
    std::ostringstream out, err;
    Simulation sim{out, err};
    std::size_t timer;

    explicit Playing(bool level2)
    {
        sim.runner.runLine("click frmstart.opt(0)", 1);
        sim.runner.runLine("click frmstart.cmdplay", 2);
        if (level2) {
            sim.runner.runLine("tick 240", 3); // every hidden ball below the edge: all eight respawn
            sim.runner.runLine("set frmgame.shpball.Left 13600", 4);
            sim.runner.runLine("set frmgame.shpball.Top 3800", 5);
            sim.runner.runLine("tick", 6);
        }
        // Park the ball where no wall of either level reaches it, so the
        // game runs for as long as the benchmark wants.
        sim.runner.runLine("set frmgame.shpball.Left 20000", 7);
        timer = *sim.program.frmgame.find("gametimer");
    }
};

void tick(benchmark::State& st, bool level2)
{
    Playing game(level2);
    Program& p = game.sim.program;
    for (auto _ : st) {
        const Delivery d = p.lifecycle.timerTick(p.frmgame, game.timer);
        benchmark::DoNotOptimize(d);
    }
    if (!p.frmgame.loaded() || p.state.level != (level2 ? 2 : 1)) st.SkipWithError("the game ended");
}

void BM_TickLevel1(benchmark::State& st) { tick(st, false); }
void BM_TickLevel2(benchmark::State& st) { tick(st, true); }
BENCHMARK(BM_TickLevel1);
BENCHMARK(BM_TickLevel2);

// The same tick with the session recorded (to /dev/null): what the
// recorder adds to each handled event.
void BM_TickLevel1Recorded(benchmark::State& st)
{
    Playing game(false);
    Program& p = game.sim.program;
    std::ostringstream err;
    auto file = RecordingFile::create("/dev/null");
    if (!file) return st.SkipWithError(file.why().c_str());
    Recorder recorder(p, std::move(*file), err);
    for (auto _ : st) {
        const Delivery d = p.lifecycle.timerTick(p.frmgame, game.timer);
        benchmark::DoNotOptimize(d);
    }
    if (recorder.stopped() || !p.frmgame.loaded()) st.SkipWithError("the recording or the game stopped");
}
BENCHMARK(BM_TickLevel1Recorded);

// What `rollumo-sim` does for a script line `tick 1000000`.
void BM_SimTickMillion(benchmark::State& st)
{
    for (auto _ : st) {
        st.PauseTiming();
        auto game = std::make_unique<Playing>(false);
        st.ResumeTiming();
        game->sim.runner.runLine("tick 1000000", 8);
        benchmark::DoNotOptimize(game->sim.program.frmgame.ticks);
    }
}
BENCHMARK(BM_SimTickMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace rollumo

BENCHMARK_MAIN();
