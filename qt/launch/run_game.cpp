#include "qt/launch/run_game.h"

#include "app_info.h"
#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/launch/application_setup.h"
#include "qt/launch/command_line.h"
#include "qt/launch/display_failure.h"
#include "qt/launch/escaped_messages.h"
#include "qt/launch/offscreen_notes.h"
#include "qt/launch/wayland_frame_callbacks.h"
#include "qt/launch/x_transport.h"
#include "qt/replay/arriving_script.h"
#include "qt/replay/demo_controls.h"
#include "qt/replay/demo_routes.h"
#include "qt/replay/ghost_view.h"
#include "qt/replay/replay.h"
#include "qt/replay/window_pictures.h"
#include "qt/windows/on_wayland.h"
#include "script/ending_signals.h"
#include "script/headless_host.h"
#include "script/recorder.h"
#include "script/recording_file.h"
#include "script/script_file.h"
#include "script/value_text.h"

#include <QApplication>
#include <QSocketNotifier>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace rollumo {

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList out;
    // Byte for byte: the parser's contract.
    for (int i = 0; i < argc; ++i) out << QString::fromLatin1(argv[i]);
    return out;
}

// The options as a shell would take them back, for a recording's header.
std::string optionsText(int argc, char** argv)
{
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!out.empty()) out += ' ';
        const bool plain = !arg.empty() && arg.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                 "0123456789-_=.,/:+@%") == std::string_view::npos;
        if (plain) {
            out += arg;
            continue;
        }
        // A control character (a line break above all) would break the
        // comment line; such an argument is written $'...', escaped.
        const bool controls = std::any_of(arg.begin(), arg.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f;
        });
        if (controls) {
            out += "$'";
            for (const char c : arg) {
                const auto u = static_cast<unsigned char>(c);
                if (c == '\\' || c == '\'') out += {'\\', c};
                else if (u < 0x20 || u == 0x7f)
                    out += "\\x" + std::string{"0123456789abcdef"[u >> 4], "0123456789abcdef"[u & 15]};
                else out += c;
            }
            out += '\'';
            continue;
        }
        out += '\'';
        for (const char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += '\'';
    }
    return out;
}

// The script a replay or a ghost plays, opened before any window opens;
// it is read a line at a time as it plays, a pipe's or a terminal's as
// its lines arrive. A recording that replaces the same file renames its
// new one into place, so this one stays readable.
std::unique_ptr<std::istream> openPlayed(const std::string& path)
{
    const auto cannot = [&path](const std::string& why) {
        std::fprintf(stderr, "rollumo: cannot read %s: %s\n", escapedForTerminal(path).c_str(), why.c_str());
        return nullptr;
    };
    auto arriving = ArrivingScript::open(path);
    if (!arriving) return cannot(arriving.why());
    if (*arriving) return std::move(*arriving);
    auto file = openScript(path);
    if (file) return std::make_unique<std::ifstream>(std::move(*file));
    return cannot(file.why());
}

// Under AddressSanitizer: the leak check that the process's exit would
// make, for an end that skips it.
void checkLeaksNow()
{
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();
#endif
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code ec;
    const auto where = [&ec](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    };
    return where(a) == where(b);
}

// Two outputs of one run in one file: one would silently replace the
// other.
std::optional<std::string> outputsClash(const GameOptions& options)
{
    if (!options.record || !options.screenshot) return std::nullopt;
    std::ostringstream events;
    HeadlessHost host(events);
    Program program(host);
    for (const Screen* screen : program.screens()) {
        const std::string picture = picturePath(*options.screenshot, screen->name());
        if (sameFile(*options.record, picture))
            return "rollumo: --record and --screenshot name the same file: " + escapedForTerminal(picture);
    }
    return std::nullopt;
}

} // namespace

int runGame(int argc, char** argv, const std::function<void(QtHost&, Program&)>& beforeStart)
{
    const GameCommandLine line = parseGameCommandLine(argumentsOf(argc, argv));
    switch (line.action) {
    case GameCommandLine::Action::Help: std::fputs(gameHelpText, stdout); return 0;
    case GameCommandLine::Action::Version:
        std::printf("rollumo %.*s\n", static_cast<int>(app::version.size()), app::version.data());
        return 0;
    case GameCommandLine::Action::Bad: std::fprintf(stderr, "%s\n", line.message.c_str()); return 2;
    case GameCommandLine::Action::Run: break;
    }
    const GameOptions& options = line.options;
    // A reader that has gone (a recording into a pipe) or a file at its
    // size limit makes a write fail, which is reported, rather than end the
    // game; SIGTERM, SIGINT and SIGHUP end the event loop.
    ending_signals::install();
    if (!options.scale)
        if (const auto bad = badScaleFactorVariable(qgetenv("QT_SCALE_FACTOR"))) {
            std::fprintf(stderr, "%s\n", bad->c_str());
            return 2;
        }
    if (const auto clash = outputsClash(options)) {
        std::fprintf(stderr, "%s\n", clash->c_str());
        return 2;
    }
    // Files first: a bad one is bad input, found before any window opens.
    // The replay is opened before the recording is claimed: when both are
    // one file, the replay reads the old one to its end.
    std::unique_ptr<std::istream> replayScript;
    std::string replayName; // as the replay's messages name it
    if (options.replay) {
        replayName = *options.replay;
        if (!(replayScript = openPlayed(replayName))) return 2;
    }
    if (options.demo) {
        // The demo is a replay of a script the game carries.
        auto route = demoRoute(*options.demo);
        if (!route) {
            std::fprintf(stderr, "%s\n", noDemoRouteLine(*options.demo).c_str());
            return 2;
        }
        replayScript = std::make_unique<std::istringstream>(std::move(*route));
        replayName = "demo";
    }
    std::unique_ptr<std::istream> ghostScript;
    if (options.ghost && !(ghostScript = openPlayed(*options.ghost))) return 2;
    std::unique_ptr<RecordingFile> recording;
    if (options.record) {
        auto claimed = RecordingFile::claim(*options.record);
        if (!claimed) {
            std::fprintf(stderr, "rollumo: %s\n", claimed.why().c_str());
            return 2;
        }
        recording = std::move(*claimed);
    }

    if (const auto display = displayGiven(options.displayNamed); !display) {
        reportNoDisplay(display.why());
        return 1;
    }
    if (options.scale) qputenv("QT_SCALE_FACTOR", QByteArray::number(*options.scale));
    chooseXTransport();
    keepCoveredWindowsShown();

    escapeQtMessages();
    quietOffscreenNotes();
    QCoreApplication::setApplicationName("rollumo");
    QCoreApplication::setApplicationVersion(QString::fromUtf8(app::version.data(), app::version.size()));
    std::unique_ptr<QApplication> app;
    {
        const DisplayFailureGuard guard;
        app = std::make_unique<QApplication>(argc, argv);
    }
    watchForLostDisplay();
    QGuiApplication::setDesktopFileName(QString::fromUtf8(app::id.data(), app::id.size()));
    prepareApplication(*app, options.scale);

    QtHost host([](int exitCode) { QCoreApplication::exit(exitCode); });
    Program program(host);
    host.attach(program);
    std::unique_ptr<Recorder> recorder;
    if (recording) {
        // The program has started: the recording takes its file's place.
        if (auto begun = recording->begin(); !begun) {
            std::fprintf(stderr, "rollumo: %s\n", begun.why().c_str());
            return 2;
        }
        recorder = std::make_unique<Recorder>(program, std::move(recording), std::cerr);
        recorder->writeHeader(app::version, optionsText(argc, argv));
    }
    std::unique_ptr<Replay> replay;
    if (replayScript) {
        host.setScripted(true, Replay::boxMs(options.speed));
        replay = std::make_unique<Replay>(host, program, std::move(replayScript), replayName, options.speed,
                                          options.screenshot);
        // A recording of a replay holds the script's set lines too: they
        // changed the game it shows.
        if (recorder)
            replay->onSet([&recorder = *recorder](std::string_view set, bool done) { recorder.scriptSet(set, done); });
    }
    std::unique_ptr<GhostView> ghost;
    if (ghostScript) ghost = std::make_unique<GhostView>(host, program, std::move(ghostScript), *options.ghost);
    if (beforeStart) beforeStart(host, program);
    program.start();
    // The program may have ended before the loop ever ran.
    if (host.ended()) return host.exitCode();
    std::unique_ptr<DemoControls> demoControls;
    if (replay && options.demo) demoControls = std::make_unique<DemoControls>(program, *replay);
    if (replay) replay->start();
    // A signal ends the loop as the game's own end does.
    QSocketNotifier ending(ending_signals::watchFd(), QSocketNotifier::Read);
    QObject::connect(&ending, &QSocketNotifier::activated, [&ending] {
        ending.setEnabled(false);
        QCoreApplication::exit(ending_signals::exitStatus());
    });
    int exitCode = QApplication::exec();
    if (replay) exitCode = replay->exitCode(exitCode);
    if (ghost) exitCode = ghost->exitCode(exitCode);
    if (ending_signals::received()) exitCode = ending_signals::exitStatus();
    // What the run leaves is done before Qt is taken down: the recording
    // has its last ticks (and, ended by a signal, a checkpoint of where
    // the game stands), and is closed; the output is flushed.
    if (recorder && ending_signals::received()) recorder->finish();
    // Each before what it watches.
    demoControls.reset();
    ghost.reset();
    replay.reset();
    recorder.reset();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Qt 6.4's Wayland plugin may wait for ever on its event thread while
    // the display is taken down (~QWaylandDisplay): the process ends here,
    // with nothing left to lose, and the compositor sees the client go.
    if (onWayland()) {
        checkLeaksNow();
        std::_Exit(exitCode);
    }
    return exitCode;
}

} // namespace rollumo
