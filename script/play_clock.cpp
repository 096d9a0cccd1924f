/*
 * Counts by watching lifecycle events: after each one it compares whether the play screen is
 * loaded with the state kept in `playing_`.
 */
#include "script/play_clock.h"

namespace rollumo {

PlayClock::PlayClock(Program& program)
    : program_(program), gametimer_(*program.frmgame.find("gametimer")), playing_(program.frmgame.loaded())
{
    if (playing_) games_ = 1;
    program_.lifecycle.observe(*this);
}

PlayClock::~PlayClock() { program_.lifecycle.stopObserving(*this); }

void PlayClock::delivering(const LifecycleEvent&) {}

void PlayClock::handled(const LifecycleEvent& event)
{
    const bool loaded = program_.frmgame.loaded() && !program_.lifecycle.ended();
    // `playing_` still holds the state before this event, so a tick that unloads the play screen
    // is counted too.
    if (event.kind == LifecycleEvent::Kind::Tick && &event.screen == &program_.frmgame && event.control == gametimer_ &&
        playing_)
        ++ticks_;
    // A play screen this event loaded is a new game.
    if (loaded && !playing_) {
        ++games_;
        ticks_ = 0;
    }
    playing_ = loaded;
}

} // namespace rollumo
