// Plays a rollumo-sim script in the windows: its ticks at the game's pace
// times a speed, its clicks, keys and closes between them as written. The
// player's clicks and keys wait until the script has run out; then the
// player takes over, or, with a picture prefix, each shown window is
// written as a PNG and the game exits.
#pragma once

#include "script/replay_pace.h"
#include "script/script.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace rollumo {

class Program;
class QtHost;

class Replay final : public QObject {
    Q_OBJECT
public:
    // `speed` 0 runs as fast as it can. The script is read a line at a
    // time as it plays, with rollumo-sim's reader: bad lines and lines too
    // long are reported on standard error as rollumo-sim reports them
    // ("rollumo: NAME:N: REASON"), and skipped; a last line without its
    // line end is one, as the recorder never writes it. A read that fails ends the game with "rollumo: cannot read
    // NAME: WHY" (the name escaped for a terminal).
    Replay(QtHost& host, Program& program, std::unique_ptr<std::istream> script, std::string name, double speed,
           std::optional<std::string> picturePrefix);

    // How long a message box shows before the replay answers it.
    static int boxMs(double speed);

    // Each set line of the script is told to `setting`, before it runs and
    // once it wrote its value (see ScriptRunner::onSet).
    void onSet(std::function<void(std::string_view line, bool done)> setting) { runner_.onSet(std::move(setting)); }

    // Begins once the event loop runs.
    void start();
    // Whether the script still plays: the player has not taken over.
    bool playing() const { return playing_; }
    // The rest of the script is left unplayed; the player takes over now.
    void stop();
    // Called once, when the player takes over (the script ran out, or
    // stop()).
    void onPlayerTakesOver(std::function<void()> call) { takesOver_ = std::move(call); }

    // The process's exit code, from the game's: 2 when a line of the
    // script was bad or the script could not be read, 1 when the pictures
    // could not be written.
    int exitCode(int gameExitCode);

private:
    void step();
    void wakeIn(ReplayPace::Nanos wait);
    void finish();

    QtHost& host_;
    Program& program_;
    std::unique_ptr<std::istream> script_;
    ScriptRunner runner_;
    ReplayPace pace_;
    std::optional<std::string> picturePrefix_;
    QTimer wake_;
    bool picturesWritten_ = false;
    bool readFailed_ = false;
    bool playing_ = true;
    std::function<void()> takesOver_;
};

} // namespace rollumo
