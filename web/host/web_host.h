// The game's host in a browser tab: each loaded screen is a window of the
// page. It keeps no rule of its own. After each event it tells the page,
// as a list of changes in JSON, what became of the windows: opened,
// shown, closed, each control whose look changed, a message box, the end.
// The changes of play, shapes that only moved, go as numbers beside it.
// The page's clock drives the screen timers on the desktop's grid.
#pragma once

#include "program/tick_pacer.h"
#include "shell/host.h"
#include "shell/screen.h"
#include "web/host/control_view.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rollumo {

class Program;

class WebHost final : public Host {
public:
    using Nanos = TickPacer::Nanos;

    void attach(Program& program) { program_ = &program; }

    // Host
    void screenLoaded(Screen& screen) override;
    void screenShown(Screen& screen) override;
    void screenUnloaded(Screen& screen) override;
    void messageBox(std::string_view text, std::string_view title, int style) override;
    void repaint() override;
    void programEnded() override;
    void fatalError(std::string_view message) override;

    // What the page reports, at its clock's `now`.
    void click(ScreenId screen, std::size_t control);
    void key(ScreenId screen, bool down, i16 code, i16 shift);
    void close(ScreenId screen);
    // The message box was dismissed: the timers go on, each afresh.
    void boxClosed();
    // A frame of the page: runs the ticks due, then draws once.
    void frame();
    void setNow(Nanos now) { now_ = now; }
    Nanos now() const { return now_; }

    // While a script drives the program the player's clicks and keys are
    // ignored and the timers hold still; closing a window still works.
    void setScripted(bool scripted);
    bool scripted() const { return scripted_; }
    bool boxOpen() const { return boxOpen_; }
    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }

    // The half-seen ball drawn over the play screen (the ghost), if any.
    void setOverlay(std::function<std::optional<Shape>()> overlay) { overlay_ = std::move(overlay); }

    // The changes since the last call, as a JSON array. A run of moves is
    // one op, {"op":"moves","from":F,"n":N}: the moves F to F+N-1 of
    // sentMoves(), each four numbers (screen, control, x, y).
    std::string takeChanges();
    // The moves the last takeChanges() named, until the next one.
    const std::vector<std::int32_t>& sentMoves() const { return sentMoves_; }
    // Brings every window in line with the model and adds what changed.
    void sync();
    // Ticks run and dropped by the frames since the last call.
    void countTicks(int run, int dropped)
    {
        ticksRun_ += run;
        ticksDropped_ += dropped;
    }

private:
    struct ScreenTimer {
        std::size_t control;
        TickPacer pacer{kTimerStep};
        std::int32_t interval = 0;
        bool running = false;
    };

    void followTimers(std::size_t slot);
    void stopTimers();
    void op(std::string json);
    void move(std::size_t screen, std::size_t control, const ControlView& view);
    void endMoves();
    void closeAll();

    Program* program_ = nullptr;
    std::array<Screen*, 4> loaded_{};
    std::array<std::vector<ControlView>, 4> views_;
    std::array<std::vector<ScreenTimer>, 4> timers_;
    std::function<std::optional<Shape>()> overlay_;
    std::optional<ControlView> overlayView_;
    std::vector<std::string> ops_;
    std::vector<std::int32_t> moves_, sentMoves_;
    std::size_t movesTold_ = 0; // moves_ named by an op already
    Nanos now_ = 0;
    int ticksRun_ = 0;
    int ticksDropped_ = 0;
    bool inTickBatch_ = false;
    bool scripted_ = false;
    bool boxOpen_ = false;
    bool ended_ = false;
    int exitCode_ = 0;
};

} // namespace rollumo
