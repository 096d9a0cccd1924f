// Painting a screen window into an image, as a repaint of the whole window
// does: the play screen in both levels, and the game-over screen with its
// title grown to the largest font size. And one tick of the play screen as
// the window follows it: the tick, finding what changed, and repainting
// the dirty region in the window's backing store.
#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/launch/application_setup.h"
#include "qt/windows/screen_window.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace rollumo {
namespace {

struct Game {
    QtHost host{[](int) {}};
    Program program{host};

    Game()
    {
        host.attach(program);
        program.start();
        program.frmstart.c().opt[0].Value = true;
        program.lifecycle.click(program.frmstart, *program.frmstart.find("cmdplay"));
    }
    void ticks(Screen& screen, std::string_view timer, int n)
    {
        for (int i = 0; i < n; ++i) program.lifecycle.timerTick(screen, *screen.find(timer));
    }
    void ballInto(std::size_t wall)
    {
        PlayfieldControls& k = program.frmgame.c();
        k.shpball.Left = k.wall[wall].Left + (k.wall[wall].Width - k.shpball.Width) / 2;
        k.shpball.Top = k.wall[wall].Top + (k.wall[wall].Height - k.shpball.Height) / 2;
        ticks(program.frmgame, "gametimer", 1);
    }
};

void paintInto(benchmark::State& state, QWidget& window)
{
    QImage image(window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintPlayScreen(benchmark::State& state)
{
    Game g;
    g.ticks(g.program.frmgame, "gametimer", 30);
    if (state.range(0) == 2) {
        g.ballInto(32); // the exit: level 2, with its falling balls
        g.ticks(g.program.frmgame, "gametimer", 30);
    }
    paintInto(state, *g.host.window(g.program.frmgame));
}
BENCHMARK(BM_PaintPlayScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly();

void BM_PaintGameOverScreen(benchmark::State& state)
{
    Game g;
    g.program.state.lives = 1;
    g.ballInto(0); // the last life
    g.ticks(g.program.frmgameover, "Timer1", static_cast<int>(state.range(0)));
    state.counters["title_pt"] = g.program.frmgameover.c().lblgameover.font.size;
    paintInto(state, *g.host.window(g.program.frmgameover));
}
void BM_PlayTickRepaint(benchmark::State& state)
{
    Game g;
    if (state.range(0) == 2) g.ballInto(32);
    ScreenWindow& window = *g.host.window(g.program.frmgame);
    for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents();
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        state.SkipWithError("the window is not shown");
        return;
    }
    PlayfieldControls& k = g.program.frmgame.c();
    const std::size_t timer = *g.program.frmgame.find("gametimer");
    for (auto _ : state) {
        k.shpball.Left = 20000; // out of every wall's way, so that the game goes on
        g.program.lifecycle.timerTick(g.program.frmgame, timer);
        QCoreApplication::sendPostedEvents();
    }
    if (!g.program.frmgame.loaded()) state.SkipWithError("the game ended");
}
BENCHMARK(BM_PlayTickRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// 0 ticks: the title at its starting size; 100: held at the largest size.
BENCHMARK(BM_PaintGameOverScreen)
    ->Arg(0)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly();

} // namespace
} // namespace rollumo

int main(int argc, char** argv)
{
    // No display needed unless one is asked for.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    rollumo::prepareApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
