// Windows closing in any order, by their close control or because another
// X client destroyed them, and a message box destroyed while it is open.
#include "game_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace rollumo::test {
namespace {

enum class How { CloseControl, Destroyed };

class WindowClose : public GameFixture {
protected:
    // Closes a window as the user does, or tells the host that another
    // client destroyed it; either close is done once the events have been
    // processed.
    void closeWindow(ScreenWindow& w, How how)
    {
        if (how == How::CloseControl) w.close();
        else host.windowDestroyed(w);
        QCoreApplication::processEvents();
        settle();
    }
    void press(Screen& screen, const char* name)
    {
        QTest::mouseClick(child<QPushButton>(screen, name), Qt::LeftButton);
        settle();
    }
    void chooseEasy()
    {
        auto* easy = child<QRadioButton>(program.frmstart, "opt(0)");
        QTest::mouseClick(easy, Qt::LeftButton, {}, QPoint(6, easy->height() / 2));
    }
};

// Which screens are open beside the help screen, and the order in which
// their windows close.
enum class Setup { StartAndHelp, GameAndHelp, GameOverAndHelp };
struct CloseCase {
    Setup setup;
    std::vector<ScreenId> order;
    How how;
};

class CloseOrder : public WindowClose, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseOrder, EachCloseUnloadsItsScreenAndTheLastEndsTheProgram)
{
    const CloseCase& c = GetParam();
    press(program.frmstart, "cmdhelp");
    if (c.setup != Setup::StartAndHelp) {
        chooseEasy();
        press(program.frmstart, "cmdplay");
    }
    if (c.setup == Setup::GameOverAndHelp) {
        program.state.lives = 0;
        ASSERT_EQ(tick(program.frmgame, "gametimer"), Delivery::Handled);
        settle();
    }
    for (std::size_t i = 0; i < c.order.size(); ++i) {
        Screen& screen = program.screen(c.order[i]);
        ASSERT_TRUE(screen.loaded()) << screen.name();
        ASSERT_TRUE(windowOf(screen));
        closeWindow(*windowOf(screen), c.how);
        EXPECT_FALSE(screen.loaded()) << screen.name();
        EXPECT_EQ(windowOf(screen), nullptr);
        EXPECT_EQ(endedWith.has_value(), i + 1 == c.order.size()) << "after closing " << screen.name();
    }
    EXPECT_EQ(endedWith, 0);
}

std::vector<CloseCase> closeCases()
{
    using enum ScreenId;
    std::vector<CloseCase> out;
    for (const How how : {How::CloseControl, How::Destroyed}) {
        out.push_back({Setup::StartAndHelp, {frmstart, frmhelp}, how});
        out.push_back({Setup::StartAndHelp, {frmhelp, frmstart}, how});
        out.push_back({Setup::GameAndHelp, {frmgame, frmhelp}, how});
        out.push_back({Setup::GameAndHelp, {frmhelp, frmgame}, how});
        out.push_back({Setup::GameOverAndHelp, {frmgameover, frmhelp}, how});
        out.push_back({Setup::GameOverAndHelp, {frmhelp, frmgameover}, how});
    }
    return out;
}

// A case's name says what it does, so that ctest's names stay the same
// from build to build (gtest would print the struct's bytes).
std::string closeCaseName(const ::testing::TestParamInfo<CloseCase>& info)
{
    static constexpr const char* setups[] = {"StartAndHelp", "GameAndHelp", "GameOverAndHelp"};
    static constexpr const char* screens[] = {"Start", "Help", "Game", "GameOver"};
    const CloseCase& c = info.param;
    std::string name = setups[static_cast<int>(c.setup)];
    name += "_Close";
    for (const ScreenId id : c.order) name += screens[static_cast<int>(id)];
    name += c.how == How::CloseControl ? "_ByCloseControl" : "_ByDestroy";
    return name;
}

void PrintTo(const CloseCase& c, std::ostream* os) { *os << closeCaseName({c, 0}); }

INSTANTIATE_TEST_SUITE_P(AnyOrder, CloseOrder, ::testing::ValuesIn(closeCases()), closeCaseName);

// Arms what happens while the next click's box is open: `whileOpen` runs
// with the box, then, should it still be open two seconds later, its OK is
// pressed so that the test fails instead of hanging.
void duringNextBox(const std::function<void(QMessageBox&)>& whileOpen, bool& stillOpenLater)
{
    QTimer::singleShot(0, [whileOpen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) whileOpen(*box);
    });
    QTimer::singleShot(2000, [&stillOpenLater] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            stillOpenLater = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
}

TEST_F(WindowClose, ADestroyedMessageBoxCountsAsAnsweredAndQuitStillEndsTheProgram)
{
    bool stillOpen = false;
    duringNextBox([this](QMessageBox& box) { host.windowDestroyed(box); }, stillOpen);
    press(program.frmstart, "cmdplay"); // no difficulty: the warning
    EXPECT_FALSE(stillOpen) << "the destroyed box never returned";
    EXPECT_TRUE(program.frmstart.loaded());
    press(program.frmstart, "cmdquit");
    EXPECT_EQ(endedWith, 0);
}

TEST_F(WindowClose, AWindowDestroyedUnderAMessageBoxClosesOnceTheBoxIsAnswered)
{
    bool stillOpen = false;
    duringNextBox(
        [this](QMessageBox& box) {
            host.windowDestroyed(*windowOf(program.frmstart));
            QCoreApplication::processEvents();
            // Refused for now: the click's handler still runs the box.
            EXPECT_TRUE(program.frmstart.loaded());
            box.button(QMessageBox::Ok)->click();
        },
        stillOpen);
    press(program.frmstart, "cmdplay");
    QCoreApplication::processEvents();
    settle();
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(program.frmstart.loaded());
    EXPECT_EQ(endedWith, 0);
}

} // namespace
} // namespace rollumo::test
