#include "qt/launch/run_game.h"

#include "app_info.h"
#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/launch/application_setup.h"
#include "qt/launch/command_line.h"
#include "qt/launch/display_failure.h"
#include "qt/launch/offscreen_notes.h"
#include "qt/launch/x_transport.h"
#include "qt/replay/replay.h"
#include "script/recorder.h"
#include "script/recording_file.h"
#include "script/script_file.h"

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

namespace rollumo {

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList out;
    for (int i = 0; i < argc; ++i) out << QString::fromLocal8Bit(argv[i]);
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
        out += '\'';
        for (const char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += '\'';
    }
    return out;
}

// The whole script a replay plays, read before any window opens.
bool readReplay(const std::string& path, std::string& text)
{
    auto file = openScript(path);
    std::string why;
    if (file) {
        text.assign(std::istreambuf_iterator<char>(*file), {});
        if (!file->bad()) return true;
        why = "read error";
    } else {
        why = file.why();
    }
    std::fprintf(stderr, "rollumo: cannot read %s: %s\n", path.c_str(), why.c_str());
    return false;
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
    // Files first: a bad one is bad input, found before any window opens.
    // The replay is read whole before the recording empties its file, which
    // may be the same one.
    std::string replayScript;
    if (options.replay && !readReplay(*options.replay, replayScript)) return 2;
    std::unique_ptr<RecordingFile> recording;
    if (options.record) {
        auto created = RecordingFile::create(*options.record);
        if (!created) {
            std::fprintf(stderr, "rollumo: cannot create %s: %s\n", options.record->c_str(), created.why().c_str());
            return 2;
        }
        recording = std::move(*created);
    }

    if (const auto why = missingDisplay(options.displayNamed)) {
        reportNoDisplay(*why);
        return 1;
    }
    if (options.scale) qputenv("QT_SCALE_FACTOR", QByteArray::number(*options.scale));
    chooseXTransport();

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
        recorder = std::make_unique<Recorder>(program, std::move(recording), std::cerr);
        recorder->writeHeader(app::version, optionsText(argc, argv));
    }
    std::unique_ptr<Replay> replay;
    if (options.replay) {
        host.setScripted(true, Replay::boxMs(options.speed));
        replay = std::make_unique<Replay>(host, program, std::move(replayScript), options.speed, options.screenshot);
    }
    if (beforeStart) beforeStart(host, program);
    program.start();
    // The program may have ended before the loop ever ran.
    if (host.ended()) return host.exitCode();
    if (replay) replay->start();
    const int exitCode = QApplication::exec();
    return replay ? replay->exitCode(exitCode) : exitCode;
}

} // namespace rollumo
