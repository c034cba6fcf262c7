#include "Vellora/app/views/player/TimelineSliderView.h"

#include "testing/WindowGrab.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace vellora;

namespace {

TEST(TimelineSliderViewTest, TheBaseClassPrintsItsHooksInGestureOrder)
{
    TimelineSliderView timeline;
    timeline.resize(328, 40);
    timeline.show();

    ::testing::internal::CaptureStdout();
    QTest::mousePress(&timeline, Qt::LeftButton, {}, QPoint(164, 20));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "saveCurrentPosition() is not overriden\n"
              "temporaryPause() is not overriden\n"
              "seekPlayerPosition(_:) is not overriden\n"
              "cleanCurrentPosition() is not overriden\n");
    ::testing::internal::CaptureStdout();
    QTest::mouseRelease(&timeline, Qt::LeftButton, {}, QPoint(164, 20));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "temporaryPlay() is not overriden\n");

    // A clip control gesture saves the clip end and returns to the saved position.
    ::testing::internal::CaptureStdout();
    QTest::mousePress(&timeline, Qt::LeftButton, {}, QPoint(320, 20));
    QTest::mouseRelease(&timeline, Qt::LeftButton, {}, QPoint(320, 20));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "saveCurrentPosition() is not overriden\n"
              "temporaryPause() is not overriden\n"
              "savePlayerClipEnd(_:) is not overriden\n"
              "seekPlayerPosition(_:) is not overriden\n"
              "restoreCurrentPosition() is not overriden\n"
              "temporaryPlay() is not overriden\n");
    EXPECT_EQ(timeline.mouseMove(), TimelineGeometry::MouseMove::cursor);
}

TEST(TimelineSliderViewTest, NeitherAClickNorTabTakesTheKeyboardFocusFromThePlayerControls)
{
    QWidget controls;
    controls.setObjectName(QStringLiteral("PlayerControls"));
    auto* layout = new QVBoxLayout(&controls);
    auto* play = new QPushButton(QStringLiteral("Play"));
    auto* timeline = new TimelineSliderView;
    layout->addWidget(play);
    layout->addWidget(timeline);
    controls.resize(328, 100);
    controls.show();
    controls.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controls));
    play->setFocus();

    ::testing::internal::CaptureStdout();
    QTest::mouseClick(timeline, Qt::LeftButton, {}, timeline->rect().center());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(QApplication::focusWidget(), play) << "keys go to the player controls";
    QTest::keyClick(play, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), play) << "the timeline is no stop of the tab chain";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&controls, QStringLiteral("timeline-under-a-button")).isEmpty());
}

} // namespace
