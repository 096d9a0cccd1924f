#include "web/host/web_game.h"

#include "app_info.h"
#include "script/checkpoint.h"
#include "script/line_sink.h"

#include <string_view>

namespace rollumo {

WebGame::WebGame(std::string options, std::function<Nanos()> wall)
    : wall_(std::move(wall)), options_(std::move(options))
{
    host.attach(program);
    program.lifecycle.observe(tickCount_);
    recorder_ = std::make_unique<Recorder>(program, std::make_unique<MemoryLines>(lines_), messages_);
    recorder_->writeHeader(app::version, options_);
}

WebGame::~WebGame()
{
    program.lifecycle.stopObserving(tickCount_);
    replay_.reset();
    ghost_.reset();
    recorder_.reset();
}

void WebGame::start(Nanos now)
{
    now_ = now;
    host.setNow(now);
    program.start();
}

void WebGame::frame(Nanos now)
{
    now_ = now;
    host.setNow(now);
    if (replay_) stepReplay();
    else host.frame();
}

void WebGame::replay(std::string text, double speed)
{
    replay_ = std::make_unique<Replay>(program, nowhere_, messages_, std::move(text), speed, wall_);
    // The recording holds the script's set lines too, as the desktop's
    // does: they changed the game it shows.
    replay_->runner.onSet([this](std::string_view line, bool done) {
        if (recorder_) recorder_->scriptSet(line, done);
    });
    host.setScripted(true);
}

void WebGame::stepReplay()
{
    Replay& r = *replay_;
    r.pace.beginSlice();
    while (!r.runner.stopped()) {
        // A box the script opened shows a moment (a second at speed 1),
        // then the script answers it.
        if (host.boxOpen()) {
            if (!r.boxSince) r.boxSince = now_;
            if (now_ - *r.boxSince < r.boxShows) break;
            r.boxSince.reset();
            host.boxClosed();
        }
        r.runner.continueTicks();
        if (r.runner.ticking()) break;
        if (r.pace.sliceOver()) break;
        if (!r.runner.runNext(r.script)) {
            // The script has run out: the player takes over.
            host.setScripted(false);
            replay_.reset();
            break;
        }
    }
    if (!host.ended()) host.sync();
}

void WebGame::ghost(std::string text)
{
    ghost_ = std::make_unique<Ghost>(program, std::make_unique<std::istringstream>(std::move(text)), messages_);
    host.setOverlay([this] { return ghost_ ? ghost_->ball() : std::nullopt; });
    host.sync();
}

std::string WebGame::recording()
{
    // The ticks played since the last event, and a checkpoint of where
    // they led, so that a game saved at any moment verifies to it; the
    // recorder goes on from there.
    recorder_->finish();
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

std::string WebGame::takeMessages()
{
    std::string text = messages_.str();
    messages_.str({});
    return text;
}

} // namespace rollumo
