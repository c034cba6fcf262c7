/*
 * Follows a slider through mouse presses, moves and releases, and checks which tracking phases it
 * reports and in what order. A journal hooks into the slider's tracking action and its
 * valueChanged signal and writes both into one list. The expected path is willStart on the press,
 * isTracking for each move, and didStop on the release, which is also the resting state. The
 * fixture gives each test a visible slider from 0 to 100.
 */
#include "Corvane/controls/TrackingSlider.h"

#include <QtTest/QTest>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane::TrackingSlider;
using State = TrackingSlider::TrackingState;

namespace {

// The phases and value changes of one slider, in the order they happened.
struct Journal {
    // Phases and values share one list, so a test can tell whether a value came before or after a
    // phase.
    std::vector<std::string> entries;

    explicit Journal(TrackingSlider& slider)
    {
        // Both callbacks keep this journal's address, so it must not be copied or moved once
        // built, and the slider must not report anything after it is gone.
        slider.trackingAction = [this](TrackingSlider& s) {
            const State state = s.trackingState();
            entries.push_back(state == State::willStart ? "willStart" : state == State::isTracking ? "isTracking" : "didStop");
        };
        QObject::connect(&slider, &QSlider::valueChanged, [this](int value) { entries.push_back("value " + std::to_string(value)); });
    }

    std::vector<std::string> phases() const
    {
        std::vector<std::string> result;
        for (const auto& entry : entries) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test that drops the "value" entries.
            if (entry.rfind("value", 0) != 0)
                result.push_back(entry);
        }
        return result;
    }
};

QPoint handleCentre(TrackingSlider& slider)
{
    // The style decides where the handle lies. initFrom fills in only general widget state, so the
    // slider's range, position and orientation are added by hand.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center();
}

class TrackingSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider.setRange(0, 100);
        slider.resize(220, 24);
        slider.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    }

    TrackingSlider slider;
};

} // namespace

TEST_F(TrackingSliderTest, AKnobDragReportsStartEveryMoveAndStopAfterTheLastValue)
{
    Journal journal(slider);
    EXPECT_EQ(slider.trackingState(), State::didStop);
    const QPoint start = handleCentre(slider);
    QTest::mousePress(&slider, Qt::LeftButton, {}, start);
    EXPECT_EQ(slider.trackingState(), State::willStart);
    // The two moves, to 40 and 80 pixels from the start, account for the two isTracking entries
    // expected below.
    QTest::mouseMove(&slider, start + QPoint(40, 0));
    EXPECT_EQ(slider.trackingState(), State::isTracking);
    QTest::mouseMove(&slider, start + QPoint(80, 0));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, start + QPoint(80, 0));

    EXPECT_EQ(journal.phases(), (std::vector<std::string>{"willStart", "isTracking", "isTracking", "didStop"}));
    // With didStop as the very last entry, no value change can have followed it.
    EXPECT_EQ(journal.entries.back(), "didStop");
    EXPECT_GT(slider.value(), 0);
    EXPECT_EQ(slider.trackingState(), State::didStop);
}

TEST_F(TrackingSliderTest, ATrackClickMovesTheKnobThereAndIsTrackedLikeADrag)
{
    Journal journal(slider);
    // The knob rests at the left end, so this point, 30 pixels from the right edge, is on the bare
    // track.
    const QPoint far(slider.width() - 30, slider.height() / 2);
    QTest::mousePress(&slider, Qt::LeftButton, {}, far);
    QTest::mouseMove(&slider, far + QPoint(10, 0));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, far + QPoint(10, 0));

    EXPECT_EQ(journal.phases(), (std::vector<std::string>{"willStart", "isTracking", "didStop"}));
    // The knob's jump to the click changes the value too, and willStart must be reported before
    // that change.
    EXPECT_EQ(journal.entries.front(), "willStart");
    EXPECT_EQ(journal.entries.back(), "didStop");
    // The pointer ends 20 pixels from the right edge of a 220 pixel slider, about 91 percent
    // along, hence a value above 80.
    EXPECT_GT(slider.value(), 80);
}

TEST_F(TrackingSliderTest, WithoutAnActionTheSliderStillWorks)
{
    // No journal is attached, so the slider has no tracking action to call while it goes through
    // the same phases.
    const QPoint start = handleCentre(slider);
    QTest::mousePress(&slider, Qt::LeftButton, {}, start);
    QTest::mouseMove(&slider, start + QPoint(60, 0));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, start + QPoint(60, 0));
    EXPECT_GT(slider.value(), 0);
    EXPECT_EQ(slider.trackingState(), State::didStop);
}
