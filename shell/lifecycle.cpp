/*
 * Moves screens between unloaded, loaded and shown, and runs event handlers on them one at a time.
 * The event entry points first turn away what can't apply, such as an ended program or an unloaded
 * screen, then hand a lambda to dispatch, which guards it with busy_ and ended_. Handlers may call
 * load, show, unload or end from inside that lambda, so the controls can vanish while a handler is
 * still running. live_ points into a screen's controls, so it is filled and emptied together with
 * them.
 */
#include "shell/lifecycle.h"

#include "shell/host.h"
#include "shell/overload.h"

#include <algorithm>

namespace rollumo {

namespace {

// A control of the chosen option's frame: an option button there is
// selected only if it is the chosen one.
void selectIn(const ControlRef& member, const OptionButton* chosen)
{
    std::visit(Overload{
                   [&](OptionButton* o) { o->Value = o == chosen; },
                   [](OneOf<Shape, Label, CommandButton, Frame, Timer> auto*) {},
               },
               member.ptr);
}

} // namespace

// Searches the layout, not live_, so an index can be had before loading; if a name occurs twice,
// the first one wins.
std::optional<std::size_t> Screen::find(std::string_view controlName) const
{
    const auto controls = layoutControls();
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [&](const ControlRef& ref) { return ref.name == controlName; });
    if (it == controls.end()) return std::nullopt;
    return static_cast<std::size_t>(it - controls.begin());
}

void Lifecycle::load(Screen& screen)
{
    if (screen.loaded_) return;
    screen.create();
    // Set before Form_Load, so a handler that loads or shows its own screen returns early instead
    // of building the controls twice, and a fatal error there still lets discardAll take them
    // away.
    screen.loaded_ = true;
    host_.screenLoaded(screen);
    screen.Form_Load();
}

void Lifecycle::show(Screen& screen)
{
    load(screen);
    screen.shown_ = true;
    host_.screenShown(screen);
}

void Lifecycle::unload(Screen& screen)
{
    if (!screen.loaded_) return;
    // Observers and host hear of it while the controls still exist; the references in live_ must
    // go before destroy frees what they point to.
    for (EventObserver* o : observers_) o->unloading(screen);
    host_.screenUnloaded(screen);
    screen.loaded_ = false;
    screen.shown_ = false;
    screen.live_.clear();
    screen.destroy();
}

void Lifecycle::end()
{
    ended_ = true;
    host_.programEnded();
    discardAll();
}

// Unlike unload, tells neither observers nor host. Screens already unloaded are skipped, so a
// second pass does no harm.
void Lifecycle::discardAll()
{
    for (Screen* screen : screens_) {
        if (!screen->loaded_) continue;
        screen->loaded_ = false;
        screen->shown_ = false;
        screen->live_.clear();
        screen->destroy();
    }
}

void Lifecycle::messageBox(std::string_view text, std::string_view title, int style)
{
    host_.messageBox(text, title, style);
}

bool Lifecycle::anyLoaded() const
{
    return std::any_of(screens_.begin(), screens_.end(), [](const Screen* s) { return s->loaded_; });
}

template <class Handler>
Delivery Lifecycle::dispatch(const LifecycleEvent* event, Handler&& handler)
{
    if (ended_) return Delivery::Ended;
    // Handlers run one at a time: an event that arrives while a modal box
    // holds a handler open is refused, not nested.
    if (busy_) return Delivery::Busy;
    busy_ = true;
    if (event)
        for (EventObserver* o : observers_) o->delivering(*event);
    try {
        handler();
    } catch (const FatalError& e) {
        // Ended first, so nothing reaches a handler while the host tells the
        // user; the host closes its windows before the controls go.
        busy_ = false;
        ended_ = true;
        fatal_ = true;
        // Reported on failure too, so observers get a handled for each delivering.
        if (event)
            for (EventObserver* o : observers_) o->handled(*event);
        host_.fatalError(e.what());
        discardAll();
        return Delivery::Fatal;
    }
    busy_ = false;
    if (event)
        for (EventObserver* o : observers_) o->handled(*event);
    // After end() the controls are gone, so there is nothing left to paint; the event still counts
    // as Handled.
    if (!ended_) host_.repaint();
    return Delivery::Handled;
}

Delivery Lifecycle::start(Screen& first)
{
    return dispatch(nullptr, [&] { show(first); });
}

Delivery Lifecycle::restart(Screen& first)
{
    return dispatch(nullptr, [&] {
        // Unloading comes first because load returns early on a loaded screen, which would keep
        // its old controls.
        for (Screen* s : screens_)
            if (s) unload(*s);
        show(first);
    });
}

Delivery Lifecycle::click(Screen& screen, std::size_t control)
{
    if (ended_) return Delivery::Ended;
    if (!screen.loaded_) return Delivery::NotLoaded;
    if (control >= screen.live_.size()) return Delivery::NotClickable;
    const ControlRef& ref = screen.live_[control];
    // Taken out beforehand: the handler may unload the screen, which clears live_ and leaves ref
    // dangling.
    const std::string_view name = ref.name;
    const LifecycleEvent event{LifecycleEvent::Kind::Click, screen, control};
    return std::visit(Overload{
                          [&](CommandButton* button) {
                              if (!button->Enabled || !button->Visible) return Delivery::NotClickable;
                              return dispatch(&event, [&] { screen.onClick(name); });
                          },
                          [&](OptionButton* chosen) {
                              if (!chosen->Enabled || !chosen->Visible) return Delivery::NotClickable;
                              // The option buttons of one frame are a group: selecting one
                              // clears the others.
                              return dispatch(&event, [&] {
                                  // Done inside dispatch, so a click refused as Busy leaves the
                                  // selection alone, and before onClick, so the handler sees the
                                  // new choice. With A chosen, clicking B in the same frame sets A
                                  // to false and B to true.
                                  for (const ControlRef& other : screen.live_)
                                      if (other.container == ref.container) selectIn(other, chosen);
                                  screen.onClick(name);
                              });
                          },
                          [](OneOf<Shape, Label, Frame, Timer> auto*) { return Delivery::NotClickable; },
                      },
                      ref.ptr);
}

Delivery Lifecycle::keyDown(Screen& screen, i16 keyCode, i16 shift)
{
    if (ended_) return Delivery::Ended;
    if (!screen.loaded_) return Delivery::NotLoaded;
    const LifecycleEvent event{LifecycleEvent::Kind::KeyDown, screen, 0, keyCode, shift};
    return dispatch(&event, [&] { screen.Form_KeyDown(keyCode, shift); });
}

Delivery Lifecycle::keyUp(Screen& screen, i16 keyCode, i16 shift)
{
    if (ended_) return Delivery::Ended;
    if (!screen.loaded_) return Delivery::NotLoaded;
    const LifecycleEvent event{LifecycleEvent::Kind::KeyUp, screen, 0, keyCode, shift};
    return dispatch(&event, [&] { screen.Form_KeyUp(keyCode, shift); });
}

Delivery Lifecycle::timerTick(Screen& screen, std::size_t timer)
{
    if (ended_) return Delivery::Ended;
    if (!screen.loaded_) return Delivery::NotLoaded;
    if (timer >= screen.live_.size()) return Delivery::NotATimer;
    const ControlRef& ref = screen.live_[timer];
    const std::string_view name = ref.name;
    const LifecycleEvent event{LifecycleEvent::Kind::Tick, screen, timer};
    return std::visit(
        Overload{
            [&](Timer* t) {
                // Checked before the interval, so a disabled timer with no interval reports
                // TimerDisabled.
                if (!t->Enabled) return Delivery::TimerDisabled;
                if (!t->runs()) return Delivery::TimerNoInterval;
                return dispatch(&event, [&] { screen.onTimer(name); });
            },
            [](OneOf<Shape, Label, CommandButton, OptionButton, Frame> auto*) { return Delivery::NotATimer; },
        },
        ref.ptr);
}

Delivery Lifecycle::close(Screen& screen)
{
    if (ended_) return Delivery::Ended;
    if (!screen.loaded_) return Delivery::NotLoaded;
    const LifecycleEvent event{LifecycleEvent::Kind::Close, screen};
    return dispatch(&event, [&] {
        unload(screen);
        // Only this path ends the program for lack of screens; a handler that unloads the last one
        // does not. With two loaded, the first close leaves the program running and the second
        // ends it.
        if (!anyLoaded()) end();
    });
}

} // namespace rollumo
