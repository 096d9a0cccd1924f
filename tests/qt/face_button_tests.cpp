// Enter on a focused command button, held: X11 may deliver its repeats as
// plain presses, and the button must still click once per press.
#include "qt/windows/face_button.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(FaceButton, AHeldEnterClicksOnceAndTheNextPressAgain)
{
    QWidget window;
    auto* button = new rollumo::FaceButton(&window);
    window.show();
    button->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    QTest::keyPress(button, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 1000);
    // The repeats, after the click, with no auto-repeat mark.
    for (int i = 0; i < 4; ++i) {
        QTest::keyPress(button, Qt::Key_Return);
        QTest::qWait(40);
    }
    QTest::qWait(300);
    EXPECT_EQ(clicked.count(), 1);

    QTest::keyRelease(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
    QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 2, 1000);

    // A press whose release went elsewhere does not hold the button.
    QTest::keyPress(button, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 3, 1000);
    button->clearFocus();
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 4, 1000);
}

} // namespace
