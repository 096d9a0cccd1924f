// The windows' accessibility trees as Qt hands them to AT-SPI, read in the
// process: every child knows its parent and its place, the painted labels
// come and go with what a player can read, and they say their caption as
// name and text. What reaches a screen reader over D-Bus, and the events,
// is tests/qt/accessibility.sh's.
#include "game_fixture.h"
#include "qt/accessibility/accessible_screen.h"

#include <QAccessible>
#include <QPushButton>

namespace rollumo::test {
namespace {

// Before any window: Qt caches the interface it first makes for a widget.
const bool factoryInstalled = (installScreenAccessibility(), true);

class AccessibleTree : public GameFixture {
protected:
    static QAccessibleInterface* of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

    // Each child's parent is the node, and the node finds it where it is.
    static void expectConsistent(QAccessibleInterface* node, const QString& path)
    {
        ASSERT_TRUE(node && node->isValid()) << path.toStdString();
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            const QString at = path + '/' + QString::number(i);
            ASSERT_TRUE(child) << at.toStdString();
            ASSERT_TRUE(child->parent()) << at.toStdString();
            EXPECT_EQ(child->parent()->object(), node->object()) << at.toStdString();
            EXPECT_EQ(node->indexOfChild(child), i) << at.toStdString();
            expectConsistent(child, at + ":" + child->text(QAccessible::Name));
        }
    }

    // The names of a node's children, in order.
    static QStringList names(QAccessibleInterface* node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i) out << node->child(i)->text(QAccessible::Name);
        return out;
    }
};

TEST_F(AccessibleTree, EveryScreensTreeHoldsTogether)
{
    ASSERT_TRUE(factoryInstalled);
    QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdhelp"), Qt::LeftButton);
    settle();
    for (Screen* s : {static_cast<Screen*>(&program.frmstart), static_cast<Screen*>(&program.frmhelp)}) {
        QAccessibleInterface* w = of(windowOf(*s));
        EXPECT_EQ(w->role(), QAccessible::Window);
        EXPECT_EQ(w->text(QAccessible::Name), windowOf(*s)->windowTitle());
        expectConsistent(w, QString::fromUtf8(s->name().data(), qsizetype(s->name().size())));
    }
    playEasy();
    ASSERT_EQ(tick(program.frmgame, "gametimer"), Delivery::Handled);
    host.repaint();
    expectConsistent(of(windowOf(program.frmgame)), "frmgame");
}

TEST_F(AccessibleTree, ALabelInAFrameIsAmongTheFramesButtons)
{
    QAccessibleInterface* frame1 = of(child<QWidget>(program.frmstart, "Frame1"));
    ASSERT_TRUE(frame1);
    EXPECT_EQ(frame1->role(), QAccessible::Grouping);
    EXPECT_EQ(names(frame1), (QStringList{"Play!", "Help", "Quit", "Rollumo"}));
    QAccessibleInterface* title = frame1->child(3);
    EXPECT_EQ(title->role(), QAccessible::StaticText);
    ASSERT_TRUE(title->textInterface());
    EXPECT_EQ(title->textInterface()->text(0, -1), "Rollumo");
    EXPECT_EQ(title->textInterface()->characterCount(), 7);
    EXPECT_EQ(title->textInterface()->text(1, 4), "oll");
    // On the screen where it is drawn.
    const QRect r = title->rect();
    EXPECT_TRUE(frame1->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

TEST_F(AccessibleTree, PlayLabelsComeAndGoWithWhatCanBeRead)
{
    playEasy();
    QAccessibleInterface* w = of(windowOf(program.frmgame));
    ASSERT_TRUE(w);
    // Empty until the first tick: lives and level; until a square: score
    // and squares.
    // A value is named with its caption.
    EXPECT_EQ(names(w),
              (QStringList{"Squares Collected:", "Score:", "Lives:", "Time:", "Time: 1", "Level 2", "Level"}));
    ASSERT_EQ(tick(program.frmgame, "gametimer"), Delivery::Handled);
    host.repaint();
    EXPECT_EQ(names(w), (QStringList{"Squares Collected:", "Score:", "Lives:", "Lives: 5", "Time:", "Time: 1",
                                     "Level 2", "Level", "Level 1"}));

    auto& k = program.frmgame.c();
    k.lblscore.Caption = "10";
    k.lbllevel2.Visible = false;
    host.repaint();
    EXPECT_EQ(names(w), (QStringList{"Squares Collected:", "Score:", "Score: 10", "Lives:", "Lives: 5",
                                     "Time:", "Time: 1", "Level", "Level 1"}));
    // The value is labelled by its caption, which is the label for it.
    QAccessibleInterface* score = w->child(2);
    ASSERT_TRUE(score);
    EXPECT_EQ(score->textInterface()->text(0, -1), "10");
    const auto by = score->relations(QAccessible::Label);
    ASSERT_EQ(by.size(), 1);
    EXPECT_EQ(by.front().first->text(QAccessible::Name), "Score:");
    const auto labelFor = by.front().first->relations(QAccessible::Labelled);
    ASSERT_EQ(labelFor.size(), 1);
    EXPECT_EQ(labelFor.front().first->object(), score->object());
    expectConsistent(w, "frmgame");
}

TEST_F(AccessibleTree, AnUnloadedScreensLabelsAreGone)
{
    playEasy();
    ScreenWindow* window = windowOf(program.frmgame);
    QPointer<ScreenWindow> guard(window);
    QAccessibleInterface* w = of(window);
    QAccessibleInterface* label = w->child(0);
    ASSERT_TRUE(label);
    const QAccessible::Id id = QAccessible::uniqueId(label);
    program.lifecycle.close(program.frmgame);
    // Unloaded, the window has no controls to tell of; once deleted, its
    // labels' interfaces go with it.
    ASSERT_TRUE(guard);
    EXPECT_EQ(of(guard)->childCount(), 0);
    EXPECT_FALSE(label->isValid());
    settle();
    ASSERT_FALSE(guard);
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

} // namespace
} // namespace rollumo::test
