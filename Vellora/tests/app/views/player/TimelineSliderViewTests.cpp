#include "Vellora/app/views/player/TimelineSliderView.h"

#include <QtTest/QTest>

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

TEST(TimelineSliderViewTest, TakesNoKeyboardFocus)
{
    TimelineSliderView timeline;
    EXPECT_EQ(timeline.focusPolicy(), Qt::NoFocus) << "keys go to the player controls";
}

} // namespace
