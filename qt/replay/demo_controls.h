// What the player has of a running demo (--demo): every window's caption
// says that it is one and how to leave it, and Escape, at any time, leaves
// it for a fresh start screen, the player's to play. Once the player has
// the game (the demo's script ran out, or Escape), the captions are the
// screens' own again and Escape is an ordinary key.
#pragma once

#include <QObject>
#include <QString>

namespace rollumo {

class Program;
class Replay;

class DemoControls final : public QObject {
    Q_OBJECT
public:
    // The words added to each caption while the demo plays.
    static QString captionOf(const QString& screenCaption);

    DemoControls(Program& program, Replay& demo);
    ~DemoControls() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave();
    void captionsAsScreens();

    Program& program_;
    Replay& demo_;
};

} // namespace rollumo
