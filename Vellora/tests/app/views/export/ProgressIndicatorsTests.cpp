/*
 * Checks two round indicators by painting them into images and sampling single pixels, and the
 * dial also by sending it mouse events. The ring is sampled on its diagonals, the dial on a track
 * that covers three quarters of a turn and is open at the bottom. The dial's tests share a fixture
 * with a fixed size and range, and the expected values and pixel positions hold only for those.
 */
#include "Vellora/app/views/common/SystemColors.h"
#include "Vellora/app/views/export/BigProgressIndicator.h"
#include "Vellora/app/views/export/CircularProgressBar.h"

#include "testing/WindowGrab.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace vellora;

namespace {

// Up to 11 of difference per channel passes, 12 does not; alpha is not compared.
bool isNear(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

TEST(BigProgressIndicator, FillsTheRingFromTheTopAnticlockwise)
{
    // Sample points in the middle of the ring's thickness (radius 99 of a
    // 240-point ring whose hole has radius 80), one per quarter of the screen.
    const QPoint topLeft(50, 50);
    const QPoint bottomLeft(50, 190);
    const QPoint bottomRight(190, 190);
    const QPoint topRight(190, 50);
    const struct {
        double progress;
        const char* grab;
        bool topLeft, bottomLeft, bottomRight, topRight;
    } cases[] = {
        {0, "empty", false, false, false, false},
        {0.25, "quarter", true, false, false, false},
        {0.6, "more-than-half", true, true, false, false},
        {1, "full", true, true, true, true},
    };
    // The samples lie 45, 135, 225 and 315 degrees anticlockwise from the top. A progress of 0.6
    // fills 216 degrees, which passes the second sample and stops just short of the third, at the
    // bottom right.
    for (const auto& example : cases) {
        BigProgressIndicator ring;
        ring.setObjectName(QStringLiteral("progress-ring"));
        ring.resize(240, 240);
        ring.setProgressValue(example.progress);
        EXPECT_DOUBLE_EQ(ring.progressValue(), example.progress);
        ASSERT_FALSE(vellora_testing::saveWindowGrab(&ring, QString::fromLatin1(example.grab)).isEmpty());
        const QImage image = ring.grab().toImage();
        // Looked up with the ring's own palette and window state, since the accent is chosen from
        // both.
        const QColor accent = SystemColors::controlAccent(ring.palette(), ring.isActiveWindow());
        SCOPED_TRACE(example.grab);
        EXPECT_EQ(isNear(image.pixelColor(topLeft), accent), example.topLeft);
        EXPECT_EQ(isNear(image.pixelColor(bottomLeft), accent), example.bottomLeft);
        EXPECT_EQ(isNear(image.pixelColor(bottomRight), accent), example.bottomRight);
        EXPECT_EQ(isNear(image.pixelColor(topRight), accent), example.topRight);
        EXPECT_FALSE(isNear(image.pixelColor(120, 120), accent)) << "the hole stays empty";
    }
}

class CircularProgressBarTest : public testing::Test {
protected:
    CircularProgressBarTest()
    {
        dial.setObjectName(QStringLiteral("fps-dial"));
        dial.resize(200, 200);
        dial.setMinValue(1);
        dial.setMaxValue(120);
        dial.show();
    }

    CircularProgressBar dial;
};

// The track starts at the lower left and runs clockwise for 270 degrees; the value is 1 plus 119
// times the fraction covered, rounded. Straight left is 45 / 270, so 1 + 19.83 gives 21; straight
// right is 225 / 270, so 1 + 99.17 gives 100. The gap of 90 degrees is split at straight down: its
// right half gives the maximum, its left half the minimum.
TEST_F(CircularProgressBarTest, AClickSetsTheRoundedValueOfItsDirection)
{
    const struct {
        QPoint at;
        double value;
        const char* where;
    } clicks[] = {
        {{100, 10}, 61, "straight above: the middle of the track, 60.5 rounded away from zero"},
        {{10, 100}, 21, "straight left: a sixth of the track"},
        {{190, 100}, 100, "straight right: five sixths of the track"},
        {{100, 190}, 120, "straight down: the maximum"},
        {{99, 190}, 1, "just left of straight down: the minimum"},
        {{100, 100}, 120, "the centre, without a direction: the maximum"},
        {{5, 195}, 1, "the start of the track"},
    };
    QSignalSpy actions(&dial, &CircularProgressBar::actionTriggered);
    for (const auto& click : clicks) {
        QTest::mousePress(&dial, Qt::LeftButton, {}, click.at);
        EXPECT_DOUBLE_EQ(dial.value(), click.value) << click.where;
        QTest::mouseRelease(&dial, Qt::LeftButton, {}, click.at);
    }
    // A release at the same point leaves the value as it was and still counts, so 7 places give 14
    // actions.
    EXPECT_EQ(actions.count(), 2 * static_cast<int>(std::size(clicks))) << "every press and release sends the action";
}

TEST_F(CircularProgressBarTest, DraggingFollowsThePointerWhereverThePressBegan)
{
    QTest::mousePress(&dial, Qt::LeftButton, {}, QPoint(10, 100));
    // Built by hand to say that the left button is held during the move; sendEvent delivers it
    // before returning, so the value can be checked at once.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 10), dial.mapToGlobal(QPointF(100, 10)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dial, &move);
    EXPECT_DOUBLE_EQ(dial.value(), 61);
    QTest::mouseRelease(&dial, Qt::LeftButton, {}, QPoint(190, 100));
    EXPECT_DOUBLE_EQ(dial.value(), 100);
    ASSERT_FALSE(vellora_testing::saveWindowGrab(&dial, QStringLiteral("100-of-120")).isEmpty());
}

TEST_F(CircularProgressBarTest, ADisabledDialIgnoresTheMouseAndDrawsFainter)
{
    dial.setValue(30);
    const QImage enabled = dial.grab().toImage();
    dial.setEnabled(false);
    QSignalSpy actions(&dial, &CircularProgressBar::actionTriggered);
    QTest::mouseClick(&dial, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_DOUBLE_EQ(dial.value(), 30);
    EXPECT_EQ(actions.count(), 0);
    const QImage disabled = dial.grab().toImage();
    // The knob (label colour) sits at the end of the filled arc.
    const double angle = 3 * M_PI / 4 + (29.0 / 119.0) * 3 * M_PI / 2;
    // A value of 30 lies 29 / 119 along the track, 65.8 degrees past its start at 135. With y
    // growing downwards, 200.8 degrees points left and slightly up, to pixel (20, 69).
    const QPoint knob(qRound(98 + 83 * std::cos(angle)), qRound(98 + 83 * std::sin(angle)));
    EXPECT_GT(enabled.pixelColor(knob).lightness(), disabled.pixelColor(knob).lightness());
    ASSERT_FALSE(vellora_testing::saveWindowGrab(&dial, QStringLiteral("disabled")).isEmpty());
}

TEST_F(CircularProgressBarTest, AValueOutsideTheRangeIsDrawnClampedAndKept)
{
    // Taken above the track, whose middle line passes the top at y 98 - 83 = 15.
    const QColor background = dial.grab().toImage().pixelColor(100, 2);
    dial.setValue(-40);
    EXPECT_DOUBLE_EQ(dial.progress(), 0);
    const QImage below = dial.grab().toImage();
    dial.setValue(500);
    // Unclamped, 500 would be 499 / 119, about 4.2 times the track; only the progress is cut to 1,
    // not the stored value.
    EXPECT_DOUBLE_EQ(dial.progress(), 1);
    const QImage above = dial.grab().toImage();
    EXPECT_DOUBLE_EQ(dial.value(), 500) << "drawing changes nothing";
    // The top of the track: empty below the range, filled above it.
    const QPoint top(98, 98 - 83);
    EXPECT_NE(below.pixelColor(top), above.pixelColor(top));
    EXPECT_NE(above.pixelColor(top), background);
}

} // namespace
