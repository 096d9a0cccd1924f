// What the screens' handlers reach beyond their own controls: the game
// state, the random source, the lifecycle, and the other screens by id.
// The program that assembles the screens provides it.
#pragma once

#include "shell/game_state.h"
#include "shell/lifecycle.h"
#include "shell/random_source.h"

namespace rollumo {

class Session {
public:
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    GameState state;
    RandomSource random;
    Lifecycle lifecycle;

    virtual Screen& screen(ScreenId id) = 0;
    // After a win the game-over screen shows its winner variant.
    virtual void showWinner() = 0;

protected:
    explicit Session(Host& host) : lifecycle(host) {}
    ~Session() = default;
};

} // namespace rollumo
