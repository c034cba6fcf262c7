/*
 * Tests the blending section in a document window: its fields and pop-ups, the round button that
 * starts a luminance reading, and the chart drawn from the result. Input goes through the widgets,
 * and the outcome is checked both in the timelapse's edition and in what the widgets show.
 * Settings flow from a field to the edition, from there to the luminance reader, and from the
 * reader's state to the chart. Reading and curve making happen in the background, so the chart
 * tests wait for the reader to stop and for the chart to catch up before comparing points.
 */
#include "../../FrameImages.h"
#include "../SectionFixture.h"

#include "Vellora/app/sections/blending/BlendingSection.h"
#include "Vellora/app/sections/blending/BlendingView.h"
#include "Vellora/app/views/buttons/CircularButton.h"
#include "Vellora/app/views/chart/LuminanceChartView.h"
#include "Vellora/output/DeflickeringProcess.h"
#include "Vellora/output/LuminanceReader.h"

#include "Platform/foundation/URLPath.h"
#include "testing/WindowGrab.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

using namespace vellora;
using vellora_testing::SectionFixture;
using vellora_testing::processEventsUntil;

namespace {

class BlendingSectionTest : public SectionFixture<BlendingSection> {
protected:
    BlendingSectionTest()
        : SectionFixture(DocumentContentSection::blending)
    {
    }

    // Stores the settings straight in the timelapse, without the widgets. Called before the
    // section is shown, it lets the section start with deflickering already on and a reading on
    // offer.
    void deflickerLuminance(std::int64_t passes, std::int64_t window)
    {
        ImageDeflickering deflickering;
        deflickering.method = ImageDeflickering::Method::luminance;
        deflickering.passes = passes;
        deflickering.window = window;
        timelapse().setImageDeflickering(deflickering);
    }

    // Grey frames whose brightness climbs slowly and flickers from frame to frame.
    std::vector<TimelapseFrame> flickeringFrames(int first, int count)
    {
        // The climb is 0.0015 a frame and the flicker at most 0.06 either way. Frame 0 is 0.3,
        // frame 1 about 0.346 and frame 2 about 0.243, so neighbours differ far more than the
        // trend does and smoothing visibly changes the curve.
        return vellora_testing::greyFrames(files.path() / "frames", first, count,
                                           [](int index) { return 0.3 + 0.3 * index / 200.0 + 0.06 * std::sin(index * 2.3); });
    }
};

TEST_F(BlendingSectionTest, FieldsFollowTheMethodsAndRefuseNumbersOutOfRange)
{
    BlendingSection* section = showSection(makeFrames(3));
    ASSERT_NE(section, nullptr);
    BlendingView& view = *section->blendingView();
    // The condition never holds, so this simply lets events run until the short limit is over and
    // the fields have taken their first state.
    processEventsUntil([] { return false; }, 50);

    EXPECT_TRUE(view.deflickeringModePopUpButton().isEnabled());
    EXPECT_TRUE(view.blendingModePopUpButton().isEnabled());
    EXPECT_FALSE(view.deflickeringPassesTextField().isEnabled()) << "deflickering is off";
    EXPECT_FALSE(view.deflickeringWindowTextField().isEnabled());
    EXPECT_FALSE(view.blendingWindowTextField().isEnabled()) << "blending is off";
    EXPECT_EQ(view.deflickeringPassesTextField().text(), "2");
    EXPECT_EQ(view.deflickeringWindowTextField().text(), "30");

    // One step down leads from no deflickering to luminance, and two steps down lead from no
    // blending to lighten. The models are read at once, while the fields they open are waited for.
    QTest::keyClick(&view.deflickeringModePopUpButton(), Qt::Key_Down);
    QTest::keyClick(&view.blendingModePopUpButton(), Qt::Key_Down);
    QTest::keyClick(&view.blendingModePopUpButton(), Qt::Key_Down);
    EXPECT_EQ(timelapse().edition().imageDeflickering.method, ImageDeflickering::Method::luminance);
    EXPECT_EQ(timelapse().edition().imageBlending.method, ImageBlending::Method::lighten);
    ASSERT_TRUE(processEventsUntil([&] { return view.deflickeringPassesTextField().isEnabled() && view.blendingWindowTextField().isEnabled(); }));
    EXPECT_TRUE(view.deflickeringWindowTextField().isEnabled());

    // What is typed, where, the number the edition must hold afterwards and the text the field
    // must show. For a refused entry the last two are the value from before.
    struct Case {
        const char* typed;
        QLineEdit* field;
        std::int64_t expected;
        QString shown;
    };
    // These read the edition on each call instead of keeping a number, so the loop sees the value
    // as it is after typing.
    const auto passes = [&] { return timelapse().edition().imageDeflickering.passes; };
    const auto window = [&] { return timelapse().edition().imageDeflickering.window; };
    const auto blend = [&] { return timelapse().edition().imageBlending.window; };
    // The order matters, because a refused entry falls back to the value stored by the cases
    // before it. The passes stay at 2 through -3, "two" and 101, then become 0 and lastly 7, which
    // the end of the test relies on. The entry "1,500" is read and shown with its group separator,
    // which needs the English locale set by the fixture.
    const std::vector<std::pair<Case, std::function<std::int64_t()>>> cases{
        {{"-3", &view.deflickeringPassesTextField(), 2, "2"}, passes},
        {{"two", &view.deflickeringPassesTextField(), 2, "2"}, passes},
        {{"101", &view.deflickeringPassesTextField(), 2, "2"}, passes},
        {{"0", &view.deflickeringPassesTextField(), 0, "0"}, passes},
        {{"7", &view.deflickeringPassesTextField(), 7, "7"}, passes},
        {{"-1", &view.deflickeringWindowTextField(), 30, "30"}, window},
        {{"10001", &view.deflickeringWindowTextField(), 30, "30"}, window},
        {{"1,500", &view.deflickeringWindowTextField(), 1500, "1,500"}, window},
        {{"-1", &view.blendingWindowTextField(), 1, "1"}, blend},
        {{"101", &view.blendingWindowTextField(), 1, "1"}, blend},
        {{"12", &view.blendingWindowTextField(), 12, "12"}, blend},
    };
    for (const auto& [c, stored] : cases) {
        type(*c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(stored(), c.expected) << c.typed;
        EXPECT_EQ(c.field->text(), c.shown) << c.typed;
    }

    // Back to no deflickering: its fields close again, the pop-up stays open.
    QTest::keyClick(&view.deflickeringModePopUpButton(), Qt::Key_Up);
    EXPECT_EQ(timelapse().edition().imageDeflickering.method, ImageDeflickering::Method::none);
    ASSERT_TRUE(processEventsUntil([&] { return !view.deflickeringPassesTextField().isEnabled(); }));
    EXPECT_TRUE(view.deflickeringModePopUpButton().isEnabled());
    // Turning the method off keeps the number of passes, so 7 would be there again if deflickering
    // were switched back on.
    EXPECT_EQ(timelapse().edition().imageDeflickering.passes, 7);
}

TEST_F(BlendingSectionTest, TheRoundButtonReadsFollowsAndLeavesTheChart)
{
    deflickerLuminance(2, 9);
    BlendingSection* section = showSection(flickeringFrames(0, 60));
    ASSERT_NE(section, nullptr);
    BlendingView& view = *section->blendingView();
    CircularButton& button = view.previewView();
    LuminanceReader& reader = document->luminanceReader();
    ASSERT_TRUE(processEventsUntil([&] { return button.isVisible(); }));
    EXPECT_EQ(button.text(), "Read Luminances");
    EXPECT_TRUE(section->canGenerateChart());
    EXPECT_FALSE(section->canCancelChart());

    // Anchored at both ends, so the title must be exactly this text with a whole number, and not
    // merely contain a percentage.
    const QRegularExpression percentTitle(QStringLiteral("^Reading : \\d+%$"));
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    // The reading has begun by the time the click returns, so no wait is needed here, unlike for
    // the title.
    ASSERT_TRUE(reader.isProcessing());
    ASSERT_TRUE(processEventsUntil([&] { return percentTitle.match(button.text()).hasMatch(); })) << button.text().toStdString();
    EXPECT_FALSE(view.deflickeringModePopUpButton().isEnabled()) << "settings wait for the reading";
    EXPECT_FALSE(view.deflickeringPassesTextField().isEnabled());
    EXPECT_FALSE(view.blendingModePopUpButton().isEnabled());

    // Once complete, the button fades away and the chart shows both curves over every frame.
    ASSERT_TRUE(processEventsUntil([&] { return !reader.isProcessing() && button.isHidden(); }, 20000));
    LuminanceChartView& chart = view.luminanceChartView();
    EXPECT_EQ(chart.originalLuminances().size(), 60u);
    EXPECT_EQ(chart.expectedLuminances().size(), 60u);
    // The labels start at 1 and then go by multiples of 12 up to the last of the 60 frames.
    EXPECT_EQ(chart.chartDrawer().abscissaLabels.texts, QStringList({"1", "12", "24", "36", "48", "60"}));
    EXPECT_FALSE(chart.chartDrawer().ordinateLabels.texts.isEmpty());

    // New passes make the luminances stale: the reader reads again by itself,
    // and the chart takes the new expected curve. The reading may end within
    // one coalesced reload, so the button need not show meanwhile.
    const auto expectedWithTwoPasses = chart.expectedLuminances();
    type(view.deflickeringPassesTextField(), QStringLiteral("3"));
    // The changed curve is part of the condition because the reader may not have started yet just
    // after typing. Idle reader and hidden button would then be true at once, with the old curve
    // still shown.
    ASSERT_TRUE(processEventsUntil(
        [&] { return !reader.isProcessing() && button.isHidden() && chart.expectedLuminances() != expectedWithTwoPasses; }, 20000));
    EXPECT_EQ(chart.expectedLuminances().size(), 60u);
}

// Each frame's values at its place, counted from 1: a file shown twice
// twice, a file without a value as a gap in the measured curve. A change the
// chart does not show leaves its points as they are, unread.
TEST_F(BlendingSectionTest, TheChartPlotsEachFrameAtItsPlaceAndReadsAgainOnlyWhenTheReaderChanges)
{
    // The settings and the list of frames are in place before the section appears, so the single
    // click below reads exactly this set.
    deflickerLuminance(1, 3);
    const auto frames = flickeringFrames(0, 4);
    const auto unreadable = files.path() / "frames" / "notes.jpg";
    // The name ends like a picture but the content is plain text, so the reader finds the file and
    // gets no luminance from it.
    std::ofstream(unreadable) << "not a picture";
    // Six places from five files: the first file stands at places 1 and 3, and the unreadable one
    // at place 4.
    const std::vector<TimelapseFrame> shown{frames[0], frames[1], frames[0], TimelapseFrame(platform::fileURL(unreadable)), frames[2], frames[3]};
    BlendingSection* section = showSection(shown);
    ASSERT_NE(section, nullptr);
    BlendingView& view = *section->blendingView();
    LuminanceReader& reader = document->luminanceReader();
    LuminanceChartView& chart = view.luminanceChartView();
    QTest::mouseClick(&view.previewView(), Qt::LeftButton, {}, view.previewView().rect().center());
    // The chart's last curves are made off the main thread once the reading ends.
    ASSERT_TRUE(processEventsUntil([&] { return !reader.isProcessing() && section->isChartUpToDate(); }, 20000));

    const ProcessStateData reading = reader.state();
    // Values are held by file address, so the repeated file counts once and the unreadable one not
    // at all: four values for six places.
    ASSERT_EQ(reading.originalLuminances.size(), 4);
    // Places count from 1 and the list from 0, hence the minus one. Place 3 looks up shown[2], the
    // first file again, and gives its value at x = 3.
    const auto at = [&](int place, const ProcessStateData::Luminances& values) {
        return QPointF(place, values.value(shown[static_cast<std::size_t>(place - 1)].url()));
    };
    // Place 4 is left out, and the points after it keep their own x of 5 and 6 instead of moving
    // up.
    const std::vector<QPointF> measured{at(1, reading.originalLuminances), at(2, reading.originalLuminances), at(3, reading.originalLuminances),
                                        at(5, reading.originalLuminances), at(6, reading.originalLuminances)};
    // The corrected curve, unlike the measured one, has a point at each of the six places, with
    // place 4 included.
    std::vector<QPointF> corrected;
    for (int place = 1; place <= 6; ++place)
        corrected.push_back(at(place, reading.expectedLuminances));
    EXPECT_EQ(chart.originalLuminances(), measured);
    EXPECT_EQ(chart.expectedLuminances(), corrected);
    // Counts places and not points, so it is 6 although the measured curve has five points.
    EXPECT_EQ(chart.luminanceCount(), 6);

    // The address of the stored points is kept because equal values alone could not tell an
    // untouched curve from one that was made again.
    const QPointF* plotted = chart.originalLuminances().data();
    ImageBlending blending = timelapse().edition().imageBlending;
    blending.method = ImageBlending::Method::average;
    timelapse().setImageBlending(blending);
    // Choosing a blending method opens this field, so seeing it enabled shows that the section has
    // taken in the change. Without this wait the checks below could pass before any reload.
    ASSERT_TRUE(processEventsUntil([&] { return view.blendingWindowTextField().isEnabled(); })) << "the section reloaded";
    EXPECT_EQ(chart.originalLuminances().data(), plotted);
    EXPECT_EQ(chart.originalLuminances(), measured);
}

} // namespace
