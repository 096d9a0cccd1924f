// Qt's notes that are no fault of the player stay off standard error; a
// real warning still reaches it. The tests' main installs the game's
// handler, as the game does.
#include <QtGlobal>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// What the messages sent while it lives write on file descriptor 2.
class StandardError {
public:
    StandardError() : path_(::testing::TempDir() + "qt_notes.err")
    {
        std::fflush(stderr);
        saved_ = dup(2);
        if (std::FILE* f = std::fopen(path_.c_str(), "w")) {
            dup2(fileno(f), 2);
            std::fclose(f);
        }
    }
    ~StandardError() { restore(); }
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

    std::string text()
    {
        restore();
        std::ifstream in(path_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    void restore()
    {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

TEST(QtNotes, TheRuntimeDirectoryNoteIsDroppedARealWarningIsNot)
{
    StandardError err;
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-nobody'");
    qWarning("This plugin does not support raise()");
    qWarning("QPainter::begin: Paint device returned engine == 0, type: 3");
    const std::string text = err.text();
    EXPECT_EQ(text.find("XDG_RUNTIME_DIR"), std::string::npos) << text;
    EXPECT_EQ(text.find("This plugin"), std::string::npos) << text;
    EXPECT_NE(text.find("QPainter::begin: Paint device returned engine == 0"), std::string::npos) << text;
}

} // namespace
