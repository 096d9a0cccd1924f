// The game a page plays: the program on the web host, recorded as it is
// played, and what the command line's options do on the desktop, here as
// the page asks: a script replayed in the windows (the demo is one), and
// a ghost racing the player.
#pragma once

#include "program/program.h"
#include "script/ghost.h"
#include "script/recorder.h"
#include "script/replay_pace.h"
#include "script/script.h"
#include "web/host/web_host.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rollumo {

class WebGame {
public:
    using Nanos = TickPacer::Nanos;

    // `options` is what the recording's header says the game was started
    // with (the page's query); `wall` is the page's clock as it runs.
    WebGame(std::string options, std::function<Nanos()> wall);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    WebHost host;
    Program program{host};

    void start(Nanos now);
    // A frame of the page at `now`: the replay's lines or the timers' ticks.
    void frame(Nanos now);

    // Plays a script in the windows at `speed` times the game's pace; the
    // player's input waits until it has run out, then the player takes
    // over. Bad lines are told as rollumo-sim tells them, on messages().
    void replay(std::string text, double speed);
    bool replaying() const { return replay_ != nullptr; }
    // Races the player against a script's game, tick for tick.
    void ghost(std::string text);

    // The game so far as a script that rollumo-sim --verify passes.
    std::string recording();
    // Error lines since the last call (bad lines of a replay or a ghost).
    std::string takeMessages();

private:
    // How long one frame may spend on a script's lines.
    static constexpr Nanos kFrameSlice = 8'000'000;

    struct Replay {
        std::istringstream script;
        ScriptRunner runner;
        ReplayPace pace;
        Nanos boxShows = 0; // how long a box shows before the script answers it
        std::optional<Nanos> boxSince;
        Replay(Program& program, std::ostream& out, std::ostream& err, std::string text, double speed,
               std::function<Nanos()> wall)
            : script(std::move(text)), runner(program, out, err), pace(speed, std::move(wall), kFrameSlice),
              boxShows(speed > 0 ? static_cast<Nanos>(std::min(1e9 / speed, 1e9 * 86'400)) : 0)
        {
            runner.setPace(&pace);
        }
    };

    void stepReplay();

    // Counts the ticks the lifecycle handles, whoever brings them (the
    // timers or a replay), for the page's measures.
    struct TickCount final : EventObserver {
        WebHost& host;
        explicit TickCount(WebHost& h) : host(h) {}
        void delivering(const LifecycleEvent& /*event*/) override {}
        void handled(const LifecycleEvent& event) override
        {
            if (event.kind == LifecycleEvent::Kind::Tick) host.countTicks(1, 0);
        }
    };

    std::function<Nanos()> wall_;
    std::string options_;
    std::vector<std::string> lines_;
    std::unique_ptr<Recorder> recorder_;
    std::ostringstream messages_;
    std::ostringstream nowhere_;
    std::unique_ptr<Replay> replay_;
    std::unique_ptr<Ghost> ghost_;
    TickCount tickCount_{host};
    Nanos now_ = 0;
};

} // namespace rollumo
