// A replay reads its script a line at a time: the game's peak memory
// (ru_maxrss of the child, from wait4) after a 300 MB line, or after a
// gigabyte of /dev/zero, stays within a bound over its peak with a line of
// a few bytes. A bound, not a timing: the game reads /dev/zero until this
// test has seen it read a gigabyte.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rollumo::test {
namespace {

struct GameRun {
    int status = -1;
    long peakKb = 0;
    std::string err;
};

// Runs the game offscreen with `args`, its standard input the read end of
// a pipe that `feed` writes into; then `whileRunning` (given the child's
// pid), then waits for it.
GameRun runGame(const std::vector<std::string>& args, const std::function<void(int)>& feed,
                const std::function<void(pid_t)>& whileRunning = {})
{
    QTemporaryDir dir;
    const std::string errPath = dir.filePath("err").toStdString();
    std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + dir.path().toStdString()};
    for (char** e = environ; *e; ++e) {
        const std::string_view var = *e;
        if (!var.starts_with("QT_QPA_PLATFORM=") && !var.starts_with("XDG_RUNTIME_DIR=")) env.emplace_back(var);
    }
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{ROLLUMO_GAME};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argStrings.size() + 1);
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    EXPECT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    GameRun run;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) {
        ::close(pipeFds[1]);
        return run;
    }
    // A game that stops reading early must not take this test with it.
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
        if (feed) feed(pipeFds[1]);
        ::close(pipeFds[1]);
    });
    if (whileRunning) whileRunning(pid);
    struct rusage usage {};
    while (::wait4(pid, &run.status, 0, &usage) < 0 && errno == EINTR) {}
    writer.join();
    std::signal(SIGPIPE, oldPipe);
    run.peakKb = usage.ru_maxrss;
    std::ifstream err(errPath);
    std::ostringstream text;
    text << err.rdbuf();
    run.err = text.str();
    return run;
}

bool writeAllOf(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The bytes the process has read so far, as the kernel counts them.
long long bytesRead(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

constexpr long kBoundKb = 40L * 1024;

const std::vector<std::string> kArgs{"--replay", "/dev/stdin", "--speed", "0", "--screenshot", "/dev/null/shot"};
const std::string kNoPicture = "rollumo: cannot write /dev/null/shot-frmstart.png: Not a directory\n";

TEST(ReplayMemory, A300MegabyteLineCostsNoMoreThanAShortOne)
{
    const GameRun shortLine = runGame(kArgs, [](int fd) { writeAllOf(fd, "set frmstart.Label1.Caption \"x\"\n"); });
    ASSERT_TRUE(WIFEXITED(shortLine.status));
    EXPECT_EQ(WEXITSTATUS(shortLine.status), 1);
    EXPECT_EQ(shortLine.err, kNoPicture);

    const GameRun longLine = runGame(kArgs, [](int fd) {
        const std::string chunk(std::size_t{1} << 20, 'x');
        if (!writeAllOf(fd, "set frmstart.Label1.Caption \"")) return;
        for (int i = 0; i < 300; ++i)
            if (!writeAllOf(fd, chunk)) return;
        writeAllOf(fd, "\"\nprint lives\n");
    });
    ASSERT_TRUE(WIFEXITED(longLine.status));
    // The line is passed over, the next one runs, and the pictures fail
    // as they do after the short line.
    EXPECT_EQ(WEXITSTATUS(longLine.status), 1);
    EXPECT_EQ(longLine.err, "rollumo: /dev/stdin:1: line too long\n" + kNoPicture);
    EXPECT_LT(longLine.peakKb - shortLine.peakKb, kBoundKb)
        << "peak " << longLine.peakKb << " KiB, against " << shortLine.peakKb << " KiB for a short line";
}

TEST(ReplayMemory, AGigabyteOfDevZeroCostsNoMoreThanAShortLine)
{
    const GameRun shortLine = runGame(kArgs, [](int fd) { writeAllOf(fd, "print lives\n"); });
    ASSERT_TRUE(WIFEXITED(shortLine.status));

    std::vector<std::string> args = kArgs;
    args[1] = "/dev/zero";
    long long read = 0;
    const GameRun zeros = runGame(args, {}, [&](pid_t pid) {
        // One line that never ends: the game reads on until it is killed.
        const auto exited = [pid] {
            siginfo_t info{};
            return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                   info.si_pid == pid;
        };
        while (!exited() && (read = bytesRead(pid)) >= 0 && read < (1LL << 30)) ::usleep(20'000);
        ::kill(pid, SIGKILL);
    });
    EXPECT_GE(read, 1LL << 30);
    ASSERT_TRUE(WIFSIGNALED(zeros.status));
    EXPECT_EQ(WTERMSIG(zeros.status), SIGKILL);
    EXPECT_LT(zeros.peakKb - shortLine.peakKb, kBoundKb)
        << "peak " << zeros.peakKb << " KiB, against " << shortLine.peakKb << " KiB for a short line";
}

} // namespace
} // namespace rollumo::test
