/*
 * Turns the model's screens into a queue of JSON ops for the page, keeping in views_ a copy of
 * each control's last known look so that sync() can queue just the differences. Events come in
 * through click(), key(), close() and frame(), go to the program's lifecycle, and its effects
 * return through the Host callbacks. Both kinds of output, ops and plain moves, meet in
 * takeChanges(), which hands them over and starts an empty batch. These events do nothing until
 * attach() has been called, and setNow() must come before frame(), since the timers measure from
 * now_.
 */
#include "web/host/web_host.h"

#include "program/program.h"
#include "script/value_text.h"

namespace rollumo {

namespace {

// The id is used directly as an index into the four-element arrays, so it must lie in 0 to 3.
std::size_t slot(const Screen& screen) { return static_cast<std::size_t>(screen.id()); }

std::string screenField(std::size_t slot) { return "\"screen\":" + std::to_string(slot); }

} // namespace

// Takes one complete JSON object, since takeChanges() joins the entries with commas and nothing
// more.
void WebHost::op(std::string json)
{
    // The changes keep their order: the moves before this one go first.
    endMoves();
    ops_.push_back(std::move(json));
}

void WebHost::move(std::size_t screen, std::size_t control, const ControlView& view)
{
    moves_.insert(moves_.end(),
                  {static_cast<std::int32_t>(screen), static_cast<std::int32_t>(control), view.x, view.y});
}

void WebHost::endMoves()
{
    // Names the moves not yet covered by an op. With 20 numbers in moves_ and movesTold_ at 8, the
    // op says from 2, n 3, and movesTold_ becomes 20. It is pushed straight onto ops_, because
    // op() would call back here before movesTold_ has advanced and never return.
    if (moves_.size() == movesTold_) return;
    ops_.push_back("{\"op\":\"moves\",\"from\":" + std::to_string(movesTold_ / 4) +
                   ",\"n\":" + std::to_string((moves_.size() - movesTold_) / 4) + "}");
    movesTold_ = moves_.size();
}

std::string WebHost::takeChanges()
{
    if (ticksRun_ > 0 || ticksDropped_ > 0)
        op("{\"op\":\"ticks\",\"run\":" + std::to_string(ticksRun_) + ",\"dropped\":" + std::to_string(ticksDropped_) +
           "}");
    ticksRun_ = ticksDropped_ = 0;
    // Closes a last run of moves when no ticks op has just done so.
    endMoves();
    // The ops name moves by position in this batch, so the numbers are kept in sentMoves_ while
    // moves_ and movesTold_ start again from zero.
    sentMoves_.swap(moves_);
    moves_.clear();
    movesTold_ = 0;
    std::string out = "[";
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        if (i) out += ',';
        out += ops_[i];
    }
    out += ']';
    ops_.clear();
    return out;
}

void WebHost::screenLoaded(Screen& screen)
{
    const std::size_t s = slot(screen);
    loaded_[s] = &screen;
    const ScreenLook& look = screen.look();
    const auto controls = screen.controls();
    auto& views = views_[s];
    views.clear();
    std::string json = "{\"op\":\"open\"," + screenField(s) + ",\"name\":" + quoted(look.name) +
                       ",\"caption\":" + quoted(look.caption) + ",\"w\":" + std::to_string(twipsToPixels(look.width)) +
                       ",\"h\":" + std::to_string(twipsToPixels(look.height)) + ",\"back\":\"";
    char buf[8];
    const Color c = look.background;
    // The lowest byte is written first: 0x112233 becomes 332211. Six digits and the terminator fit
    // in buf.
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    json += '#';
    json += buf;
    json += "\",\"controls\":[";
    auto& timers = timers_[s];
    timers.clear();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Views are stored in control order, so index i means the same control here, in sync() and
        // in the page's ops.
        views.push_back(viewOf(controls[i], controls));
        if (i) json += ',';
        appendJson(json, views.back(), controls[i].name, i);
        if (views.back().kind == ControlView::Kind::Timer) timers.push_back({i, TickPacer(kTimerStep), 0, false});
    }
    json += "]}";
    op(std::move(json));
    followTimers(s);
}

void WebHost::screenShown(Screen& screen) { op("{\"op\":\"show\"," + screenField(slot(screen)) + "}"); }

void WebHost::screenUnloaded(Screen& screen)
{
    const std::size_t s = slot(screen);
    // A repeated unload ends here, so each load is answered by at most one close op.
    if (!loaded_[s]) return;
    loaded_[s] = nullptr;
    views_[s].clear();
    timers_[s].clear();
    op("{\"op\":\"close\"," + screenField(s) + "}");
}

void WebHost::messageBox(std::string_view text, std::string_view title, int style)
{
    // The page cannot wait inside the handler: the box shows once the
    // handler has returned, and until it is dismissed the player's input
    // waits and the timers hold still, so the time in it is not owed.
    sync();
    boxOpen_ = true;
    // Must follow the sync() above, whose followTimers() may have started timers while boxOpen_
    // was still false.
    stopTimers();
    op("{\"op\":\"box\",\"text\":" + quoted(text) + ",\"title\":" + quoted(title) +
       ",\"style\":" + std::to_string(style) + "}");
}

void WebHost::boxClosed()
{
    if (!boxOpen_) return;
    boxOpen_ = false;
    op("{\"op\":\"unbox\"}");
    for (std::size_t s = 0; s < loaded_.size(); ++s) followTimers(s);
}

void WebHost::repaint()
{
    // The ticks of one frame draw once, after the last of them.
    if (!inTickBatch_) sync();
}

void WebHost::sync()
{
    for (std::size_t s = 0; s < loaded_.size(); ++s) {
        Screen* screen = loaded_[s];
        if (!screen) continue;
        const auto controls = screen->controls();
        auto& views = views_[s];
        for (std::size_t i = 0; i < controls.size() && i < views.size(); ++i) {
            ControlView v = viewOf(controls[i], controls);
            if (v == views[i]) continue;
            if (!v.visible && !views[i].visible) {
                // Unseen before and after: nothing to draw. It is sent
                // whole once it shows.
                views[i] = std::move(v);
                continue;
            }
            // The old view with the new position equals v just when nothing else changed. Going
            // from (10,20) to (14,20) is then a move; if visible changed as well, the whole
            // control is sent.
            ControlView moved = views[i];
            moved.x = v.x;
            moved.y = v.y;
            const bool onlyMoved = moved == v;
            views[i] = std::move(v);
            if (onlyMoved) {
                // Most changes in play: a shape that moved, nothing else.
                move(s, i, views[i]);
                continue;
            }
            std::string json = "{\"op\":\"set\"," + screenField(s) + ",\"control\":";
            appendJson(json, views[i], controls[i].name, i);
            json += '}';
            op(std::move(json));
        }
        followTimers(s);
    }
    if (overlay_) {
        std::optional<ControlView> now;
        if (const auto ball = overlay_()) {
            // The pointer refers into ball, which ends with this block, so the view is taken here.
            auto* shape = const_cast<Shape*>(&*ball);
            now = viewOf(ControlRef{"ghost", shape, -1}, {});
        }
        // Also true when the ghost appears or vanishes; vanishing sends null.
        if (now != overlayView_) {
            overlayView_ = now;
            std::string json = "{\"op\":\"ghost\",\"shape\":";
            if (now) appendJson(json, *now, "ghost", 0);
            else json += "null";
            json += '}';
            op(std::move(json));
        }
    }
}

void WebHost::followTimers(std::size_t s)
{
    Screen* screen = loaded_[s];
    if (!screen) return;
    const auto controls = screen->controls();
    for (ScreenTimer& t : timers_[s]) {
        const Timer* model = std::get<Timer*>(controls[t.control].ptr);
        if (scripted_ || boxOpen_ || ended_ || !model->runs()) {
            t.running = false;
            continue;
        }
        // A running timer with an unchanged interval keeps its pacer. Restarting it at every
        // sync() would put off its next tick each time.
        if (t.running && t.interval == model->Interval) continue;
        t.interval = model->Interval;
        t.pacer = TickPacer(timerPeriod(t.interval));
        t.pacer.restart(now_);
        t.running = true;
    }
}

void WebHost::stopTimers()
{
    for (auto& timers : timers_)
        for (ScreenTimer& t : timers) t.running = false;
}

void WebHost::frame()
{
    if (!program_ || ended_) return;
    bool ran = false;
    for (std::size_t s = 0; s < loaded_.size(); ++s) {
        for (std::size_t k = 0; k < timers_[s].size(); ++k) {
            Screen* screen = loaded_[s];
            // Looked up again for each timer, because a tick may unload a screen, empty its timer
            // list, or open a box that stops the rest.
            if (!screen || k >= timers_[s].size() || !timers_[s][k].running) continue;
            const std::size_t control = timers_[s][k].control;
            const TickPacer::Due due = timers_[s][k].pacer.take(now_);
            if (due.run == 0) continue;
            inTickBatch_ = true;
            int run = 0;
            for (; run < due.run; ++run) {
                if (program_->lifecycle.timerTick(*screen, control) != Delivery::Handled) break;
                if (!screen->loaded()) {
                    // The tick that unloaded the screen did run, and break skips the loop's own
                    // increment. Without this, an unload on the first tick would leave run at 0
                    // and might miss the final sync().
                    ++run;
                    break;
                }
            }
            inTickBatch_ = false;
            // The ticks run are counted as the lifecycle handles them.
            countTicks(0, due.dropped);
            ran = ran || run > 0;
            // A tick can end the program, which has already closed the windows and queued the last
            // op.
            if (ended_) return;
        }
    }
    if (ran) sync();
}

void WebHost::click(ScreenId screen, std::size_t control)
{
    if (!program_ || ended_) return;
    if (scripted_ || boxOpen_) {
        // A refused click leaves the model as it was; so must the page.
        op("{\"op\":\"refused\"," + screenField(static_cast<std::size_t>(screen)) + "}");
        sync();
        return;
    }
    // A handled click queues nothing here; its changes wait for repaint() or another sync().
    if (program_->lifecycle.click(program_->screen(screen), control) != Delivery::Handled) {
        op("{\"op\":\"refused\"," + screenField(static_cast<std::size_t>(screen)) + "}");
        if (!ended_) sync();
    }
}

void WebHost::key(ScreenId screen, bool down, i16 code, i16 shift)
{
    if (!program_ || ended_ || scripted_ || boxOpen_) return;
    Screen& s = program_->screen(screen);
    if (down) program_->lifecycle.keyDown(s, code, shift);
    else program_->lifecycle.keyUp(s, code, shift);
}

void WebHost::close(ScreenId screen)
{
    // Unlike click() and key(), this also goes through while a box is open.
    if (!program_ || ended_) return;
    program_->lifecycle.close(program_->screen(screen));
}

void WebHost::setScripted(bool scripted)
{
    scripted_ = scripted;
    for (std::size_t s = 0; s < loaded_.size(); ++s) followTimers(s);
}

void WebHost::closeAll()
{
    // screenUnloaded() clears the slot but leaves the array's size alone, so the loop can go on.
    for (Screen* screen : loaded_)
        if (screen) screenUnloaded(*screen);
}

void WebHost::programEnded()
{
    // The windows close first, so the page receives their close ops before the end; takeChanges()
    // still delivers both afterwards.
    closeAll();
    ended_ = true;
    op("{\"op\":\"end\",\"code\":0}");
}

void WebHost::fatalError(std::string_view message)
{
    closeAll();
    ended_ = true;
    exitCode_ = 1;
    op("{\"op\":\"fatal\",\"message\":" + quoted(message) + "}");
}

} // namespace rollumo
