// rollumo --replay FILE --speed 0 --screenshot PREFIX, run as a program on
// the offscreen platform: one picture per shown window when the script has
// run out, each the window's size and what its window shows, then exit.
#include "game_fixture.h"

#include "script/script.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace rollumo::test {
namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in.is_open()) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

class ReplayPictures : public GameFixture {
protected:
    // Replays `script` in the game at speed 0 with pictures; true when it
    // exited 0 with nothing on standard error.
    bool replay(const std::string& script)
    {
        const QString file = dir.filePath("script.sim");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.data(), qint64(script.size()));
        f.close();
        QProcess game;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", dir.path());
        game.setProcessEnvironment(env);
        game.start(ROLLUMO_GAME, {"--replay", file, "--speed", "0", "--screenshot", dir.filePath("shot")});
        EXPECT_TRUE(game.waitForFinished(30000));
        const QByteArray err = game.readAllStandardError();
        EXPECT_EQ(err.toStdString(), "");
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
        // The same script in this process's windows, to compare with.
        std::ostringstream out, errors;
        ScriptRunner runner(program, out, errors);
        std::istringstream in(script);
        runner.runAll(in);
        settle();
        // As the game does before its pictures: the window system's news in.
        QCoreApplication::processEvents();
        return game.exitCode() == 0 && err.isEmpty();
    }

    QStringList pictures() const { return QDir(dir.path()).entryList({"*.png"}, QDir::Files, QDir::Name); }
    QImage picture(const Screen& screen) const
    {
        return QImage(
                   dir.filePath(QString("shot-%1.png")
                                    .arg(QString::fromLatin1(screen.name().data(), qsizetype(screen.name().size())))))
            .convertToFormat(QImage::Format_RGB32);
    }
    static QSize windowSize(const Screen& screen)
    {
        return {twipsToPixels(screen.look().width), twipsToPixels(screen.look().height)};
    }

    QTemporaryDir dir;
};

TEST_F(ReplayPictures, TheWholeEasyGameEndsOnTheWinnersGameOverWindow)
{
    std::string script = readText(ROLLUMO_SOURCE_DIR "/tests/scripts/full_game_easy.sim");
    // Without its last line, Quit Game, the game stays on its last window.
    const std::string quit = "click frmgameover.cmdquit\n";
    ASSERT_TRUE(script.ends_with(quit));
    script.resize(script.size() - quit.size());
    ASSERT_TRUE(replay(script));

    ASSERT_EQ(pictures(), QStringList{"shot-frmgameover.png"});
    const QImage shot = picture(program.frmgameover);
    EXPECT_EQ(shot.size(), windowSize(program.frmgameover));
    EXPECT_EQ(shot.size(), QSize(553, 360));
    ASSERT_TRUE(program.frmgameover.shown());
    const GameOverControls& k = program.frmgameover.c();
    EXPECT_TRUE(showsLabel(shot, k.lblwinner, "Winner "));
    EXPECT_FALSE(showsLabel(shot, k.lblwinner, "Game Over"));
    EXPECT_TRUE(showsLabel(shot, k.lblrank, "Delicious"));
    EXPECT_FALSE(showsLabel(shot, k.lblrank, "Squintlow"));
    EXPECT_EQ(shot, grab(program.frmgameover));
}

TEST_F(ReplayPictures, EveryShownWindowAtItsOwnSizeAndNoOther)
{
    ASSERT_TRUE(replay("click frmstart.opt(2)\nclick frmstart.cmdhelp\n"));
    ASSERT_EQ(pictures(), (QStringList{"shot-frmhelp.png", "shot-frmstart.png"}));
    for (const Screen* screen :
         {static_cast<const Screen*>(&program.frmstart), static_cast<const Screen*>(&program.frmhelp)}) {
        const QImage shot = picture(*screen);
        EXPECT_EQ(shot.size(), windowSize(*screen)) << screen->name();
        EXPECT_EQ(shot, grab(*screen)) << screen->name();
    }
    EXPECT_NE(windowSize(program.frmstart), windowSize(program.frmhelp));
}

} // namespace
} // namespace rollumo::test
