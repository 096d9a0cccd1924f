// The game's command line: read before any window system is touched, so
// that --help, --version and mistakes need no display.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <string>

namespace rollumo {

struct GameOptions {
    std::optional<double> scale;           // every window drawn at this factor
    bool displayNamed = false;             // -platform or -display was given
    std::optional<std::string> record;     // write the session as a script here
    std::optional<std::string> replay;     // play this script in the windows
    std::optional<std::string> demo;       // play the demo's route at this difficulty (easy, ...)
    double speed = 1;                      // the replay's pace: the game's times this; 0 as fast as it can
    std::optional<std::string> screenshot; // after the replay, PREFIX-SCREEN.png of each shown window
    std::optional<std::string> ghost;      // this script's ball shown beside the live one
};

struct GameCommandLine {
    enum class Action { Run, Help, Version, Bad };
    Action action = Action::Run;
    GameOptions options;
    std::string message; // for Bad: the one line for standard error
};

// `arguments` starts with the program's name; each argument holds its bytes
// as Latin-1 characters, one a byte, so that a path comes back byte for
// byte whatever its encoding (QString::fromLatin1 of each argv entry).
// Qt's own options (-platform, -display, ...) are accepted and left for
// QApplication.
GameCommandLine parseGameCommandLine(const QStringList& arguments);

// QT_SCALE_FACTOR as the environment gives it, when --scale is not
// given: Qt would draw at any factor, as far as memory goes. Held to
// --scale's range, it is the line for standard error when it is out of
// the range or no number; nullopt when it is fine, empty or not set.
std::optional<std::string> badScaleFactorVariable(const QByteArray& value);

extern const char* const gameHelpText;

} // namespace rollumo
