// Fuzz target over the windowed game: any bytes as a script, replayed at
// speed 0 through the real Qt host in offscreen windows, with pictures of
// the windows at the end, as `rollumo --replay F --speed 0 --screenshot P`
// runs it. It must not crash, Qt must not warn, and what the game prints
// keeps the tool's contract as the windows have it: error lines in rising
// line order, each naming a line the script has, and each other line of
// standard error one of the game's own `rollumo: what: why`; exit code 2
// exactly when there was an error line and the replay ran to its end, 1
// when the game ended in a fatal error or before the script did,
// otherwise 0; both streams valid UTF-8 with no control but the line end.
#include "contract.h"
#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/launch/application_setup.h"
#include "qt/launch/offscreen_notes.h"
#include "qt/replay/replay.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using rollumo::fuzz::broken;

// Ticks in windows cost more than in the tool: a smaller budget keeps
// each input well inside the fuzzer's time limit.
constexpr long long kTickBudget = 3000;

// The offscreen platform's notes are dropped before this; any other
// warning from Qt breaks the contract.
void abortOnWarning(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    broken("Qt warned", message.toStdString());
}

struct Windows {
    std::unique_ptr<QApplication> app;
    QTemporaryDir pictures;
};

Windows* g_windows = nullptr;

Windows& windows()
{
    if (g_windows) return *g_windows;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(abortOnWarning);
    rollumo::quietOffscreenNotes();
    static int argc = 1;
    static char name[] = "fuzz_window";
    static char* argv[] = {name, nullptr};
    auto* made = new Windows;
    made->app = std::make_unique<QApplication>(argc, argv);
    rollumo::prepareApplication(*made->app);
    if (!made->pictures.isValid()) broken("no folder for the pictures");
    g_windows = made;
    return *made;
}

// std::cout and std::cerr into strings while it lives.
class Captured {
public:
    Captured() : out_(std::cout.rdbuf(outText.rdbuf())), err_(std::cerr.rdbuf(errText.rdbuf())) {}
    ~Captured()
    {
        std::cout.rdbuf(out_);
        std::cerr.rdbuf(err_);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;

    std::ostringstream outText, errText;

private:
    std::streambuf* out_;
    std::streambuf* err_;
};

// One replay, as the game's main runs it.
int replay(const std::string& script, const std::string& prefix)
{
    rollumo::QtHost host([](int exitCode) { QCoreApplication::exit(exitCode); });
    rollumo::Program program(host);
    host.attach(program);
    host.setScripted(true, rollumo::Replay::boxMs(0));
    rollumo::Replay replay(host, program, std::make_unique<std::istringstream>(script), "script", 0, prefix);
    program.start();
    int code = host.ended() ? host.exitCode() : -1;
    if (code < 0) {
        replay.start();
        code = replay.exitCode(QApplication::exec());
    }
    return code;
}

} // namespace

#ifdef ROLLUMO_FUZZ_LEAK_SUPPRESSIONS
// Leaks the fuzzer finds after an input inside system libraries, none of
// them the game's. libdbus-1 keeps Qt's shared session connection until a
// shutdown Qt never calls; libfontconfig keeps what a first font match
// makes in its own caches, where LeakSanitizer cannot follow. (The game's
// sanitizer builds link their own list.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libfontconfig.so\n"; }
#endif

// The application goes before the replays' main returns, and with it what
// it holds in system libraries.
extern "C" void rollumoFuzzFinish()
{
    delete g_windows;
    g_windows = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    windows();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Windows& w = windows();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto lines = rollumo::fuzz::scriptLines(input);
    if (rollumo::fuzz::ticksAskedFor(lines, kTickBudget) > kTickBudget) return -1;

    int code = 0;
    std::string o, e;
    {
        Captured captured;
        code = replay(input, QDir(w.pictures.path()).filePath("shot").toStdString());
        // The windows the replay left go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        o = captured.outText.str();
        e = captured.errText.str();
    }
    rollumo::fuzz::noControlBytes(o, "standard output");
    rollumo::fuzz::noControlBytes(e, "standard error");
    rollumo::fuzz::outputLines(o);

    // The script's error lines name it ("rollumo: script:N: WHY"); the
    // game's own lines are the others.
    std::vector<std::string_view> scriptErrors;
    bool ownLines = false;
    for (const std::string_view line : rollumo::fuzz::outputLines(e)) {
        if (line.starts_with("rollumo: script:")) scriptErrors.push_back(line);
        else if (line.starts_with("rollumo: ")) ownLines = true;
        else broken("not a line of the game's on standard error", line);
    }
    const bool errorLines = rollumo::fuzz::errorLines(scriptErrors, "rollumo: script", lines.size(), e).total() > 0;
    if (code != 0 && code != 1 && code != 2) broken("exit code " + std::to_string(code), e);
    if (code == 2 && !errorLines) broken("exit code 2 without an error line", e);
    if (code == 0 && (errorLines || ownLines)) broken("exit code 0 after an error", e);
    return 0;
}
