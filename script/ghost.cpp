#include "script/ghost.h"

#include "script/simulation.h"
#include "script/value_text.h"
#include "shell/difficulty.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace rollumo {

namespace {
// What one live event may make the ghost do at most, so that no script
// holds the live game up: lines run, bytes read (a line too long is
// passed over a piece at a time) and ticks (a few milliseconds of each).
// The paired game needs one tick an event; the rest is the skip to the
// paired game, or a long run of another screen's ticks, and goes on at
// the next event.
constexpr int kLinesPerEvent = 1000;
constexpr std::uint64_t kBytesPerEvent = std::uint64_t{4} << 20;
constexpr long long kTicksPerEvent = 10000;
} // namespace

struct Ghost::Pass {
    Pass(std::ostream& out, std::ostream& err) : sim(out, err), clock(sim.program) {}
    Simulation sim;
    PlayClock clock;
    std::size_t gametimer = *sim.program.frmgame.find("gametimer");
};

Ghost::Ghost(Program& live, std::unique_ptr<std::istream> script, std::ostream& err, std::string name)
    : live_(live), liveClock_(live), script_(std::move(script)), err_(err), name_(std::move(name))
{
    firstLiveGame_ = std::max(1LL, liveClock_.games());
    startPass();
    // After the live clock, so that it has counted each event first.
    live_.lifecycle.observe(*this);
    advance();
}

Ghost::~Ghost() { live_.lifecycle.stopObserving(*this); }

bool Ghost::startPass()
{
    if (passes_ > 0) {
        // Only a script that had a game is worth another time through, and
        // only if its input can be read from the top again.
        errors_ = anyError();
        script_->clear();
        if (pass_->clock.games() > 0) script_->seekg(0);
        if (pass_->clock.games() == 0 || !*script_) {
            if (passes_ == 1 && pass_->clock.games() == 0 && !pass_->sim.program.lifecycle.fatal())
                err_ << "rollumo: " << escapedForTerminal(name_) << ": no game in it, so the ghost shows nothing\n";
            over_ = true;
            return false;
        }
        firstLiveGame_ = std::max(1LL, liveClock_.games());
    }
    pass_.reset();
    // Bad lines were told the first time through.
    pass_ = std::make_unique<Pass>(nowhere_, passes_ == 0 ? err_ : nowhere_);
    pass_->sim.runner.nameInput("rollumo", name_);
    pass_->sim.runner.setPace(this);
    ++passes_;
    return true;
}

long long Ghost::pairedGame() const { return std::max(1LL, liveClock_.games() - firstLiveGame_ + 1); }

bool Ghost::due(const Screen& screen, std::size_t timer)
{
    if (ticksLeft_ <= 0) return false;
    if (!inStep(screen, timer)) return false;
    --ticksLeft_;
    return true;
}

bool Ghost::inStep(const Screen& screen, std::size_t timer) const
{
    // Only the play ticks keep step; any other tick runs when it comes.
    const PlayClock& clock = pass_->clock;
    if (&screen != &pass_->sim.program.frmgame || timer != pass_->gametimer || !clock.playing()) return true;
    // The games before the paired one run on to it; the paired one keeps
    // the live game's pace; a later one waits for the live game's Play!.
    const long long paired = pairedGame();
    if (clock.games() != paired) return clock.games() < paired;
    return clock.ticks() < liveClock_.ticks();
}

void Ghost::advance()
{
    if (over_) return;
    ticksLeft_ = kTicksPerEvent;
    std::uint64_t bytes = 0;
    for (int lines = 0; lines < kLinesPerEvent && bytes < kBytesPerEvent;) {
        ScriptRunner& runner = pass_->sim.runner;
        if (runner.ticking()) {
            runner.continueTicks();
            if (runner.ticking()) return; // its next tick is not due yet, or not in this event
            continue;
        }
        // A line still on its way holds up the ghost, never the live game.
        if (!runner.stopped() && !runner.nextLineArrived(*script_)) return;
        const std::uint64_t before = runner.bytesRead();
        if (!runner.stopped() && runner.runNext(*script_)) {
            ++lines;
            bytes += runner.bytesRead() - before;
            continue;
        }
        if (pass_->sim.program.lifecycle.fatal() && !fatalTold_) {
            fatalTold_ = true;
            err_ << "rollumo: " << escapedForTerminal(name_);
            if (const auto line = runner.endLine()) err_ << ':' << *line;
            err_ << ": the ghost's game stopped with a fatal error; the ghost shows no more of it\n";
        }
        // The script is over. If the live game has gone past its last
        // game, the next live game takes its first again.
        if (pass_->clock.games() >= pairedGame() || !startPass()) return;
    }
}

void Ghost::delivering(const LifecycleEvent&) {}

void Ghost::handled(const LifecycleEvent&)
{
    advance();
    tellDifference();
}

namespace {

// The row of the difficulty table a game is played at, from its
// obstacles' speeds (each turns its sign where it bounces); none for
// speeds a script wrote.
const Difficulty* difficultyOf(const GameState& s)
{
    for (const Difficulty& row : kDifficulties)
        if (std::abs(s.speed19) == row.fast && std::abs(s.speed14) == row.slow) return &row;
    return nullptr;
}

} // namespace

void Ghost::tellDifference()
{
    if (difficultyTold_ || over_ || !liveClock_.playing()) return;
    const PlayClock& clock = pass_->clock;
    if (clock.games() != pairedGame() || !clock.playing()) return;
    const GameState& ghost = pass_->sim.program.state;
    const GameState& live = live_.state;
    if (difficultyOf(ghost) == difficultyOf(live)) return;
    difficultyTold_ = true;
    const auto caption = [](const GameState& s) {
        const Difficulty* row = difficultyOf(s);
        return std::string(row ? row->caption : "another difficulty");
    };
    err_ << "rollumo: " << escapedForTerminal(name_) << ": the ghost plays a game at " << caption(ghost)
         << ", beside this one at " << caption(live) << '\n';
}

bool Ghost::anyError() const { return errors_ || (passes_ == 1 && pass_->sim.runner.anyError()); }

std::optional<Shape> Ghost::ball() const
{
    if (!liveClock_.playing()) return std::nullopt;
    const PlayClock& clock = pass_->clock;
    if (clock.games() != pairedGame() || !clock.playing() || clock.ticks() != liveClock_.ticks()) return std::nullopt;
    const Program& ghost = pass_->sim.program;
    if (ghost.state.level != live_.state.level) return std::nullopt;
    const Shape& ball = ghost.frmgame.c().shpball;
    if (!ball.Visible) return std::nullopt;
    return ball;
}

} // namespace rollumo
