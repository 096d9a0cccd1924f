// A program's own clock of play: how many games it has begun (each Play!
// that loads the play screen) and how many ticks of the play screen's timer
// have run since the last one. Two games compared tick for tick each count
// from their own Play!, however long their players took to press it.
#pragma once

#include "program/program.h"
#include "shell/event_observer.h"

namespace rollumo {

class PlayClock final : public EventObserver {
public:
    // Counts from now on; a play screen already loaded counts as a game
    // begun now.
    explicit PlayClock(Program& program);
    ~PlayClock() override;
    PlayClock(const PlayClock&) = delete;
    PlayClock& operator=(const PlayClock&) = delete;

    long long games() const { return games_; }
    // Since the last game began.
    long long ticks() const { return ticks_; }
    // The last game is on: its play screen is loaded.
    bool playing() const { return playing_; }

    void delivering(const LifecycleEvent& event) override;
    void handled(const LifecycleEvent& event) override;

private:
    Program& program_;
    std::size_t gametimer_;
    long long games_ = 0;
    long long ticks_ = 0;
    bool playing_ = false;
};

} // namespace rollumo
