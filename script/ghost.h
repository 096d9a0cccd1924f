// Another game beside the live one, tick for tick: a script (a recording or
// a solver route) played on a headless program of its own, read a line at a
// time as the live game's ticks call for it, so a long script costs no more
// memory than a short one. The live game's tick N since its Play! brings
// the ghost to its own tick N since its Play!; the live game's next Play!
// takes the script's next game, and once the script has no game left it
// starts again from its first line, where its input can be read again.
// The live program is only watched: nothing of it is written, and what it
// does next never depends on the ghost.
#pragma once

#include "program/program.h"
#include "script/play_clock.h"
#include "script/script.h"
#include "shell/event_observer.h"

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace rollumo {

class Ghost final : public EventObserver, private TickPace {
public:
    // Watches `live` from now on. Bad lines of the script are reported on
    // `err` as rollumo-sim reports them, the first time through only, as
    // "rollumo: NAME:N: REASON". What the ghost cannot show is told there
    // once: a script with no game, a game at another difficulty than the
    // live one, a game that stopped with a fatal error.
    Ghost(Program& live, std::unique_ptr<std::istream> script, std::ostream& err, std::string name = "-");
    ~Ghost() override;
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;

    // The ghost's ball as it is at the live game's tick, while both games
    // are on, at the same tick, on the same level; otherwise none.
    std::optional<Shape> ball() const;
    // A line of the script was bad.
    bool anyError() const;

    void delivering(const LifecycleEvent& event) override;
    void handled(const LifecycleEvent& event) override;

private:
    struct Pass; // one time through the script

    bool due(const Screen& screen, std::size_t timer) override;
    // Whether the tick keeps step with the live game.
    bool inStep(const Screen& screen, std::size_t timer) const;
    // The script's game that goes with the live one, counted from 1 in
    // this pass.
    long long pairedGame() const;
    void advance();
    bool startPass();
    // Tells once what the paired game shows unlike the live one.
    void tellDifference();

    // Discards what is written to it.
    struct Discard final : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
    };

    Program& live_;
    PlayClock liveClock_;
    std::unique_ptr<std::istream> script_;
    std::ostream& err_;
    Discard discard_;
    std::ostream nowhere_{&discard_};
    std::unique_ptr<Pass> pass_;
    long long passes_ = 0;
    long long firstLiveGame_ = 1; // the live game the pass's first goes with
    long long ticksLeft_ = 0;     // for this live event
    bool errors_ = false;         // in a pass before this one
    bool over_ = false;           // the script has nothing more to give
    std::string name_;            // the script's, as messages name it
    bool fatalTold_ = false;
    bool difficultyTold_ = false;
};

} // namespace rollumo
