// Places and sizes far beyond any screen, set by a script: the windows
// draw what lies inside, say nothing (not even Qt's notes on a session
// without a runtime directory) and stay small. The game runs as a
// child process, so that its peak memory is its own.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct GameRun {
    int status = -1;
    long peakKb = 0;
    std::string stderrText;
};

GameRun replay(const std::string& name, const std::string& script)
{
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "huge_" + name + ".sim", err = dir + "huge_" + name + ".err",
                      shots = dir + "huge_" + name;
    std::ofstream(path) << script;
    GameRun out;
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("XDG_RUNTIME_DIR"); // Qt's note on it is no fault of the player's: not shown
        execl(ROLLUMO_GAME, ROLLUMO_GAME, "--replay", path.c_str(), "--speed", "0", "--screenshot", shots.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    rusage usage{};
    if (pid > 0 && wait4(pid, &out.status, 0, &usage) == pid) out.peakKb = usage.ru_maxrss;
    std::ifstream in(err);
    out.stderrText.assign(std::istreambuf_iterator<char>(in), {});
    return out;
}

struct HugeCase {
    const char* name;
    const char* script;
};

class HugeGeometry : public ::testing::TestWithParam<HugeCase> {};

// Under the sanitizers the game alone takes some hundred megabytes; a
// window or image the size of its controls would take gigabytes.
constexpr long kPeakKb = 600L * 1024;

TEST_P(HugeGeometry, DrawsSaysNothingAndStaysSmall)
{
    const GameRun run = replay(GetParam().name, GetParam().script);
    ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status << "\n" << run.stderrText;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.stderrText;
    EXPECT_EQ(run.stderrText, "");
    EXPECT_LT(run.peakKb, kPeakKb);
    std::printf("peak RSS of the %s replay: %ld kB\n", GetParam().name, run.peakKb);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HugeGeometry,
    ::testing::Values(HugeCase{"label_across", "set frmstart.Label1.Left -2e10\nset frmstart.Label1.Width 4e10\n"},
                      HugeCase{"label_far", "set frmstart.Label1.Left 1e30\n"},
                      HugeCase{"widgets", "set frmstart.cmdplay.Left -2e10\nset frmstart.cmdplay.Width 4e10\n"
                                          "set frmstart.Frame2.Left -1e30\nset frmstart.Frame2.Width 1e31\n"
                                          "set frmstart.cmdquit.Top 1e30\nset frmstart.opt(0).Height 3e38\n"},
                      HugeCase{"ball", "click frmstart.opt(0)\nclick frmstart.cmdplay\nset frmgame.shpball.Left 1e20\n"
                                       "set frmgame.shpball.Width 1e20\n"},
                      // A label far taller than its window costs what the
                      // window costs, also while its caption keeps changing.
                      HugeCase{"label_tall", "click frmstart.cmdhelp\nset frmhelp.Label5.Height 23000000\n"},
                      HugeCase{"label_tallest", "click frmstart.cmdhelp\nset frmhelp.Label5.Height 2147483647\n"},
                      HugeCase{"time_label_tall", "click frmstart.opt(0)\nclick frmstart.cmdplay\n"
                                                  "set frmgame.lbltime.Height 23000000\ntick 3000\n"}),
    [](const ::testing::TestParamInfo<HugeCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A control moved wholly out of the window is not drawn: the picture is
// the one with the same controls hidden.
TEST(HugeGeometryPicture, ControlsFarOutDrawAsHiddenOnes)
{
    const GameRun far = replay("far_out", "set frmstart.cmdquit.Top 1e30\nset frmstart.Label1.Left 1e30\n"
                                          "set frmstart.Frame2.Left -3e38\n");
    const GameRun hidden = replay("hidden", "set frmstart.cmdquit.Visible false\nset frmstart.Label1.Visible false\n"
                                            "set frmstart.Frame2.Visible false\n");
    ASSERT_EQ(far.status, 0) << far.stderrText;
    ASSERT_EQ(hidden.status, 0) << hidden.stderrText;
    const std::string dir = ::testing::TempDir();
    const std::string a = fileBytes(dir + "huge_far_out-frmstart.png"), b = fileBytes(dir + "huge_hidden-frmstart.png");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the far controls left a trace";
}

} // namespace
