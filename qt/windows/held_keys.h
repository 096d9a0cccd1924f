// The keys held down across the game's windows, from the presses and
// releases Qt delivers to any of them. A held key repeats as further
// presses, and they go to whatever window has the keyboard by then: an
// arrow held as a game ends would walk the focus of the game-over screen.
#pragma once

#include <QObject>

class QEvent;

#include <set>

namespace rollumo {

class HeldKeys final : public QObject {
public:
    // The one watcher, on the application from its first use.
    static HeldKeys& instance();
    const std::set<int>& down() const { return down_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::set<int> down_;
};

// The keys held as a window opens. Their repeats are not meant for it
// and pass its controls by until each key is let go.
class KeysHeldAtOpen {
public:
    // Takes the keys held now, as the window opens.
    void take() { keys_ = HeldKeys::instance().down(); }
    // For a key event offered to the window's controls: true when it is to
    // pass them by.
    bool passesBy(const QEvent* event);

private:
    std::set<int> keys_;
};

} // namespace rollumo
