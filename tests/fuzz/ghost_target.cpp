// Fuzz target over the ghost: any bytes as the ghost's script, beside a
// live program that plays two games of its own. It must not crash, and
// the ghost keeps its contract: the live game records exactly what it
// records alone; the error lines the ghost reports are the first of those
// rollumo-sim reports for the same script; and whenever the ghost's ball
// is shown it is a ball that a plain run of the script has at that tick of
// the game paired with the live one (the same game, or its first again),
// on the live game's level.
#include "contract.h"
#include "script/ghost.h"
#include "script/line_sink.h"
#include "script/recorder.h"
#include "script/simulation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace rollumo;
using rollumo::fuzz::broken;

// A short game lost at its 13th tick, then one of 400 ticks.
const char* const kLive = "click frmstart.opt(0)\nclick frmstart.cmdplay\nset lives 1\nkeydown 39\ntick 40\n"
                          "click frmgameover.cmdmain\nclick frmstart.opt(0)\nclick frmstart.cmdplay\n"
                          "keydown 40\ntick 150\nkeyup 40\nkeydown 39\ntick 250\n";

// A program's games and ticks since each Play!, with every ball seen at
// each (the lines between two ticks may move it: a ghost stops reading
// anywhere among them).
class Balls final : public EventObserver {
public:
    explicit Balls(Program& p) : p_(p) { p_.lifecycle.observe(*this); }
    ~Balls() override { p_.lifecycle.stopObserving(*this); }
    Balls(const Balls&) = delete;
    Balls& operator=(const Balls&) = delete;

    void delivering(const LifecycleEvent&) override {}
    void handled(const LifecycleEvent& e) override
    {
        const bool on = p_.frmgame.loaded() && !p_.lifecycle.ended();
        if (on && !on_) {
            ++game;
            tick = 0;
        } else if (on && e.kind == LifecycleEvent::Kind::Tick && &e.screen == &p_.frmgame) {
            ++tick;
        }
        on_ = on;
        note();
    }
    // The ball now, after a line that was no event (a set) too.
    void note()
    {
        if (on_ && p_.frmgame.loaded() && !p_.lifecycle.ended())
            seen[{game, tick}].push_back({p_.frmgame.c().shpball, p_.state.level});
    }

    struct Ball {
        Shape shape;
        i16 level;
    };
    std::map<std::pair<long long, long long>, std::vector<Ball>> seen;
    long long game = 0, tick = 0;
    bool on() const { return on_; }

private:
    Program& p_;
    bool on_ = false;
};

bool same(const Shape& a, const Shape& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height && a.Visible == b.Visible;
}

// Runs the live game, with a ghost of `script` or none; its recording.
std::vector<std::string> live(const std::string* script, const Balls* plain, std::string* ghostErr)
{
    std::vector<std::string> lines;
    std::ostringstream out, err, gerr;
    Simulation sim(out, err);
    std::unique_ptr<Ghost> ghost;
    if (script) ghost = std::make_unique<Ghost>(sim.program, std::make_unique<std::istringstream>(*script), gerr);
    {
        // Watches the ghost after each live event: after the ghost's own
        // step, since it began to observe later.
        struct Watch final : EventObserver {
            Watch(Program& p, const Ghost* g, const Balls* plain) : p(p), g(g), plain(plain), count(p) {}
            void delivering(const LifecycleEvent&) override {}
            void handled(const LifecycleEvent&) override
            {
                if (!g) return;
                const auto ball = g->ball();
                if (!ball) return;
                if (!count.on()) broken("a ghost while the live game is off");
                for (const long long game : {count.game, 1LL}) {
                    const auto at = plain->seen.find({game, count.tick});
                    if (at == plain->seen.end()) continue;
                    for (const Balls::Ball& b : at->second)
                        if (same(b.shape, *ball) && b.level == p.state.level) return;
                }
                broken("a ghost where the script's ball never was, at live tick " + std::to_string(count.tick));
            }
            Program& p;
            const Ghost* g;
            const Balls* plain;
            Balls count; // observes first: counts before the watch looks
        };
        Watch watch(sim.program, ghost.get(), plain);
        sim.program.lifecycle.observe(watch);
        Recorder recorder(sim.program, std::make_unique<MemoryLines>(lines), err);
        std::istringstream in(kLive);
        sim.runner.runAll(in);
        sim.program.lifecycle.stopObserving(watch);
    }
    if (!err.str().empty()) broken("the live game's own script failed", err.str());
    if (ghostErr) *ghostErr = gerr.str();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (fuzz::ticksAskedFor(fuzz::scriptLines(input), fuzz::kTickBudget) > fuzz::kTickBudget) return -1;
    static const std::vector<std::string> alone = live(nullptr, nullptr, nullptr);

    // The script's plain run: its error lines and its balls.
    std::ostringstream out, err;
    Simulation sim(out, err);
    sim.runner.nameInput("rollumo", "-");
    Balls plain(sim.program);
    std::istringstream in(input);
    while (!sim.runner.stopped() && sim.runner.runNext(in)) plain.note();

    std::string ghostErr;
    if (live(&input, &plain, &ghostErr) != alone) broken("the live game recorded otherwise beside a ghost");
    // The ghost's error lines, without its notes of what it cannot show
    // and the count of the rest, which depends on how far it read.
    const auto errorsOf = [](const std::string& text) {
        std::string lines;
        for (const std::string_view line : fuzz::outputLines(text)) {
            if (line.ends_with(" more errors") || line.ends_with(" more error") ||
                line.ends_with("; the ghost shows no more of it") ||
                line.ends_with(": no game in it, so the ghost shows nothing") ||
                line.find(": the ghost plays a game at ") != std::string_view::npos)
                continue;
            lines += line;
            lines += '\n';
        }
        return lines;
    };
    sim.runner.tellHiddenErrors();
    const std::string simErr = errorsOf(err.str());
    if (!simErr.starts_with(errorsOf(ghostErr)))
        broken("the ghost's error lines are not the first of rollumo-sim's", ghostErr);
    return 0;
}
