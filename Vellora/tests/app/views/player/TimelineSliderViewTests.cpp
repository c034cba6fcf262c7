/*
 * Uses the timeline base class on its own, whose hooks print a line when no derived class replaces
 * them. Captured output therefore shows which hooks a gesture calls and in what order. The
 * remaining tests follow keys and focus: which keys the timeline takes, which go on to its parent,
 * and that the focus stays with the controls beside it.
 */
#include "Vellora/app/views/player/TimelineSliderView.h"

#include "testing/WindowGrab.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

using namespace vellora;

namespace {

TEST(TimelineSliderViewTest, TheBaseClassPrintsItsHooksInGestureOrder)
{
    TimelineSliderView timeline;
    timeline.resize(328, 40);
    timeline.show();

    ::testing::internal::CaptureStdout();
    QTest::mousePress(&timeline, Qt::LeftButton, {}, QPoint(164, 20));
    // The text is compared to the letter, so the wording printed by the view and the one here must
    // change together. A cursor gesture drops the saved position right after the seek, since the
    // player is to stay at the new place.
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
    // The clip is whole, so its right grip spans x 314 to 328 and 320 grabs the clip end. Here the
    // saved position is kept until the release, which restores it before playback goes on.
    QTest::mousePress(&timeline, Qt::LeftButton, {}, QPoint(320, 20));
    QTest::mouseRelease(&timeline, Qt::LeftButton, {}, QPoint(320, 20));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "saveCurrentPosition() is not overriden\n"
              "temporaryPause() is not overriden\n"
              "savePlayerClipEnd(_:) is not overriden\n"
              "seekPlayerPosition(_:) is not overriden\n"
              "restoreCurrentPosition() is not overriden\n"
              "temporaryPlay() is not overriden\n");
    // After the release the gesture kind is back to the cursor, so the next gesture does not start
    // out holding a clip control.
    EXPECT_EQ(timeline.mouseMove(), TimelineGeometry::MouseMove::cursor);
}

// Records the keys its children pass on.
class KeyRecorder : public QWidget {
public:
    std::vector<int> keys;

protected:
    // Qt offers a key to the parent when the child leaves the event ignored, so a key recorded
    // here is one the timeline did not take.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST(TimelineSliderViewTest, ArrowsAndSpaceReachTheirHooksAndOtherKeysGoOnUnchanged)
{
    KeyRecorder parent;
    auto* timeline = new TimelineSliderView(&parent);
    parent.show();

    const std::pair<Qt::Key, const char*> hooks[] = {{Qt::Key_Left, "seekPreviousFrame() is not overriden\n"},
                                                     {Qt::Key_Right, "seekNextFrame() is not overriden\n"},
                                                     {Qt::Key_Space, "playPause() is not overriden\n"}};
    for (const auto& [key, printed] : hooks) {
        ::testing::internal::CaptureStdout();
        QTest::keyClick(timeline, key);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), printed);
    }
    // The keys with a hook are used up by the timeline. If they also went on, a parent could act
    // on the same key a second time.
    EXPECT_TRUE(parent.keys.empty());

    ::testing::internal::CaptureStdout();
    QTest::keyClick(timeline, Qt::Key_Up);
    QTest::keyClick(timeline, Qt::Key_A);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(parent.keys, (std::vector<int>{Qt::Key_Up, Qt::Key_A}));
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
    // Without an active window QApplication::focusWidget() would be null, and the checks below
    // could not tell who holds the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controls));
    play->setFocus();

    ::testing::internal::CaptureStdout();
    // The click runs the gesture hooks, which print. Their text is captured and dropped, as only
    // the focus matters here.
    QTest::mouseClick(timeline, Qt::LeftButton, {}, timeline->rect().center());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(QApplication::focusWidget(), play) << "keys go to the player controls";
    // The timeline is the only other widget Tab could reach, so the focus staying on the button
    // shows that it is skipped.
    QTest::keyClick(play, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), play) << "the timeline is no stop of the tab chain";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&controls, QStringLiteral("timeline-under-a-button")).isEmpty());
}

} // namespace
