// The module's functions as the page's JavaScript calls them: C names,
// numbers and UTF-8 texts. A text returned stays valid until the next call.
#include "program/tick_pacer.h"
#include "script/value_text.h"
#include "web/host/script_run.h"
#include "web/host/web_game.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

namespace {

using rollumo::WebGame;

std::string returned;
std::unique_ptr<WebGame> game;
int outcomeExit = 0;
std::string outcomeErr;

WebGame::Nanos nanos(double ms) { return static_cast<WebGame::Nanos>(ms * 1e6); }

const char* give(std::string text)
{
    returned = std::move(text);
    return returned.c_str();
}

const char* changes()
{
    if (!game) return give("[]");
    std::string out = game->host.takeChanges();
    const std::string messages = game->takeMessages();
    if (!messages.empty()) {
        out.pop_back();
        if (out.size() > 1) out += ',';
        out += "{\"op\":\"messages\",\"text\":" + rollumo::quoted(messages) + "}]";
    }
    return give(std::move(out));
}

rollumo::ScreenId screenId(int slot) { return static_cast<rollumo::ScreenId>(slot & 3); }

} // namespace

extern "C" {

// rollumo-sim FILE (or --verify FILE) on the text: its output is returned,
// its error lines and exit code come from the two calls after.
EMSCRIPTEN_KEEPALIVE const char* rollumo_run_script(const char* text, int length, const char* name, int verify)
{
    auto outcome = rollumo::runScript({text, static_cast<std::size_t>(length)}, name, verify != 0);
    outcomeErr = std::move(outcome.err);
    outcomeExit = outcome.exitCode;
    return give(std::move(outcome.out));
}
EMSCRIPTEN_KEEPALIVE const char* rollumo_script_err() { return outcomeErr.c_str(); }
EMSCRIPTEN_KEEPALIVE int rollumo_script_exit() { return outcomeExit; }

// A new game; returns what the windows are at its start.
EMSCRIPTEN_KEEPALIVE const char* rollumo_start(const char* options, double nowMs)
{
    game.reset();
    game = std::make_unique<WebGame>(options, [] { return nanos(emscripten_get_now()); });
    game->start(nanos(nowMs));
    return changes();
}

EMSCRIPTEN_KEEPALIVE const char* rollumo_frame(double nowMs)
{
    if (game) game->frame(nanos(nowMs));
    return changes();
}

EMSCRIPTEN_KEEPALIVE const char* rollumo_click(int screen, int control, double nowMs)
{
    if (game) {
        game->host.setNow(nanos(nowMs));
        game->host.click(screenId(screen), static_cast<std::size_t>(control));
    }
    return changes();
}

EMSCRIPTEN_KEEPALIVE const char* rollumo_key(int screen, int down, int code, int shift, double nowMs)
{
    if (game) {
        game->host.setNow(nanos(nowMs));
        game->host.key(screenId(screen), down != 0, static_cast<rollumo::i16>(code), static_cast<rollumo::i16>(shift));
    }
    return changes();
}

EMSCRIPTEN_KEEPALIVE const char* rollumo_close(int screen, double nowMs)
{
    if (game) {
        game->host.setNow(nanos(nowMs));
        game->host.close(screenId(screen));
    }
    return changes();
}

EMSCRIPTEN_KEEPALIVE const char* rollumo_box_closed(double nowMs)
{
    if (game) {
        game->host.setNow(nanos(nowMs));
        game->host.boxClosed();
    }
    return changes();
}

EMSCRIPTEN_KEEPALIVE const char* rollumo_replay(const char* text, int length, double speed)
{
    if (game) game->replay(std::string(text, static_cast<std::size_t>(length)), speed);
    return changes();
}

EMSCRIPTEN_KEEPALIVE const char* rollumo_ghost(const char* text, int length)
{
    if (game) game->ghost(std::string(text, static_cast<std::size_t>(length)));
    return changes();
}

EMSCRIPTEN_KEEPALIVE const char* rollumo_recording() { return give(game ? game->recording() : std::string()); }

// The moves the last changes named, four numbers each.
EMSCRIPTEN_KEEPALIVE const std::int32_t* rollumo_moves()
{
    return game && !game->host.sentMoves().empty() ? game->host.sentMoves().data() : nullptr;
}

// The timers' grid step, in milliseconds: how often the page's beat
// wakes it while it has no frames.
EMSCRIPTEN_KEEPALIVE double rollumo_tick_step_ms() { return static_cast<double>(rollumo::kTimerStep) / 1e6; }

EMSCRIPTEN_KEEPALIVE int rollumo_replaying() { return game && game->replaying() ? 1 : 0; }
}
