/*
 * Pins down how a chart turns points into axis ranges, label texts, rectangles and pixels. Range
 * and label tests take their drawer from luminanceDrawer, which fills in the settings and then
 * reloads axis and labels. Geometry tests start from handSizedDrawer, whose fixed label sizes keep
 * fonts out of the plot's numbers, then overwrite axis or points and ask again, as positions
 * follow the drawer's current fields. The spike test adds layOut and draw into an image. The last
 * two tests go through LuminanceChartView and the drawer it holds.
 */
#include "Vellora/app/views/chart/ChartDrawer.h"
#include "Vellora/app/views/chart/LuminanceChartView.h"
#include "Vellora/app/views/common/SystemColors.h"

#include "testing/WindowGrab.h"

#include <QtCore/QLocale>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vellora;

namespace {

// Labels are numbers in the current locale: the tests read them in English.
class ChartDrawerTest : public testing::Test {
protected:
    ChartDrawerTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~ChartDrawerTest() override { QLocale::setDefault(previous); }

    // A drawer set up as the luminance chart sets its own.
    static ChartDrawer luminanceDrawer(int count, std::vector<std::vector<QPointF>> curves)
    {
        // Only axis and labels are ready on return: a test that needs rectangles or curve
        // positions calls layOut itself, as the spike test does.
        ChartDrawer drawer;
        drawer.minOrdinate = 0;
        drawer.maxOrdinate = 1;
        drawer.deltaOrdinate = 0.03;
        drawer.abscissaFractionDigits = 0;
        drawer.ordinateFractionDigits = 2;
        drawer.defaultMinAbscissa = 1;
        drawer.defaultMaxAbscissa = count;
        drawer.dataPoints = std::move(curves);
        drawer.reloadAxis();
        drawer.reloadLabels();
        return drawer;
    }

    // Initialised before the constructor's body runs, so it holds the default locale from before
    // the switch to English, and the destructor can put that back for later tests.
    QLocale previous;
};

std::vector<QPointF> flat(int count, double luminance)
{
    std::vector<QPointF> points;
    for (int frame = 1; frame <= count; ++frame)
        points.emplace_back(frame, luminance);
    return points;
}

// Six places are spread evenly over each axis, and places that read the same become one label.
// With 3 frames they are 1, 1.4, 1.8, 2.2, 2.6 and 3; cut to whole frames they read 1, 1, 1, 2, 2,
// 3 and leave three labels. With 100 frames the second place is 20.8 and reads 20, not 21.
TEST_F(ChartDrawerTest, LabelsMergeEqualTextsAndFollowTheData)
{
    struct Case {
        const char* name;
        int count;
        std::vector<std::vector<QPointF>> curves;
        QStringList abscissa;
        QStringList ordinate;
    };
    // The flat case has an ordinate axis from 0.47 to 0.53 in steps of 0.012, so 0.482, 0.494 and
    // 0.506 read 0.48, 0.49 and 0.51. Without points there are no ordinate labels.
    const std::vector<Case> cases{
        {"three frames name whole frames", 3, {}, {"1", "2", "3"}, {}},
        {"a hundred frames, each the frame at or before its place", 100, {}, {"1", "20", "40", "60", "80", "100"}, {}},
        {"twenty thousand frames on one rule", 20000, {}, {"1", "4,000", "8,000", "12,000", "16,000", "20,000"}, {}},
        {"no data and one frame", 1, {}, {"1"}, {}},
        {"flat data, luminances half-even", 4, {flat(4, 0.5), flat(4, 0.5)}, {"1", "2", "3", "4"}, {"0.47", "0.48", "0.49", "0.51", "0.52", "0.53"}},
        {"numbers sort as numbers", 1200, {}, {"1", "240", "480", "720", "960", "1,200"}, {}},
    };
    for (const Case& c : cases) {
        const ChartDrawer drawer = luminanceDrawer(c.count, c.curves);
        EXPECT_EQ(drawer.abscissaLabels.texts, c.abscissa) << c.name;
        EXPECT_EQ(drawer.ordinateLabels.texts, c.ordinate) << c.name;
        EXPECT_EQ(drawer.abscissaLabels.sizes.size(), static_cast<std::size_t>(c.abscissa.size())) << c.name;
    }
    // Ties go to the even neighbour, so 2.5 falls while 3.5 rises.
    EXPECT_EQ(ChartDrawer::labelText(2.5, 0), "2");
    EXPECT_EQ(ChartDrawer::labelText(3.5, 0), "4");
}

// The data gets 0.03 of room at both ends, cut off at 0 and 1. For 0.01 the lower end would be
// -0.02 and becomes 0, while the upper end keeps its full room at 0.04.
TEST_F(ChartDrawerTest, TheOrdinateRangeLeavesRoomWithinZeroToOne)
{
    struct Case {
        const char* name;
        std::vector<QPointF> points;
        double min;
        double max;
    };
    const std::vector<Case> cases{
        {"flat in the middle", flat(5, 0.5), 0.47, 0.53},
        {"flat near black", flat(5, 0.01), 0, 0.04},
        {"flat near white", flat(5, 0.99), 0.96, 1},
        {"black to white", {{1, 0}, {2, 1}}, 0, 1},
    };
    for (const Case& c : cases) {
        // The empty second curve must leave the range alone. In the last case the points stop at
        // frame 2, and the axis still goes on to 5, the frame count.
        const ChartDrawer drawer = luminanceDrawer(5, {c.points, {}});
        EXPECT_NEAR(drawer.axis.minOrdinate, c.min, 1e-12) << c.name;
        EXPECT_NEAR(drawer.axis.maxOrdinate, c.max, 1e-12) << c.name;
        EXPECT_EQ(drawer.axis.minAbscissa, 1) << c.name;
        EXPECT_EQ(drawer.axis.maxAbscissa, 5) << c.name;
    }
    // Points beyond the frame count widen the frame axis.
    const ChartDrawer wide = luminanceDrawer(5, {{{0, 0.2}, {9, 0.3}}});
    EXPECT_EQ(wide.axis.minAbscissa, 0);
    EXPECT_EQ(wide.axis.maxAbscissa, 9);
}

// Label sizes set by hand, so that every rectangle can be worked out on paper
// for a 500 x 300 view: margin 16, legend 60, abscissa labels 14 high,
// ordinate labels 30 wide and 14 high.
ChartDrawer handSizedDrawer()
{
    ChartDrawer drawer;
    drawer.abscissaLabels.texts = {"1", "50", "99"};
    drawer.abscissaLabels.sizes = {{10, 14}, {20, 14}, {10, 14}};
    // The largest width and height in sizes, set by hand here, so it has to change along with
    // them.
    drawer.abscissaLabels.maxSize = {20, 14};
    drawer.ordinateLabels.texts = {"0.40", "0.60"};
    drawer.ordinateLabels.sizes = {{30, 14}, {30, 14}};
    drawer.ordinateLabels.maxSize = {30, 14};
    drawer.layOut(QRectF(0, 0, 500, 300));
    return drawer;
}

// The plot is what margins and labels leave over: its left edge is 16 + 30 + 16 = 62, its top 16 +
// 7 = 23 with half an ordinate label above it, its bottom 210 - 16 = 194. The ordinate strip runs
// 7 further down, to 201, so that the lowest label can sit centred on the bottom line.
TEST_F(ChartDrawerTest, LayoutLeavesTheLegendBelowAndCentresOrdinateLabelsOnTheSeparators)
{
    ChartDrawer drawer = handSizedDrawer();
    const ChartLayout& layout = drawer.layout;
    EXPECT_EQ(layout.boundsRect, QRectF(16, 16, 468, 268));
    EXPECT_EQ(layout.legendRect, QRectF(16, 224, 468, 60));
    EXPECT_EQ(layout.ordinateRect, QRectF(16, 16, 30, 185));
    EXPECT_EQ(layout.abscissaRect, QRectF(62, 210, 422, 14));
    EXPECT_EQ(layout.dataRect, QRectF(62, 23, 422, 171));

    // Six lines from the bottom up, 171 / 5 = 34.2 apart. Each is 1 high and centred on its value,
    // hence 193.5 for the plot's bottom at 194.
    const auto lines = drawer.separatorRects();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front(), QRectF(62, 193.5, 422, 1));
    EXPECT_NEAR(lines[1].y(), 193.5 - 171.0 / 5, 1e-9);
    EXPECT_NEAR(lines.back().y(), 22.5, 1e-9);

    // The outer labels sit flush with the plot's edges, 62 and 484; the middle one has its centre
    // at 62 + 211 = 273 and so starts at 263.
    const std::vector<QRectF> abscissa{{62, 210, 10, 14}, {263, 210, 20, 14}, {474, 210, 10, 14}};
    EXPECT_EQ(drawer.abscissaLabelRects(), abscissa);
    // The lowest value at the bottom, half a label below the plot's bottom line; the highest at the top.
    const std::vector<QRectF> ordinate{{16, 187, 30, 14}, {16, 16, 30, 14}};
    EXPECT_EQ(drawer.ordinateLabelRects(), ordinate);

    // No new layOut is needed: the label rectangles follow the current labels within the stored
    // layout.
    drawer.abscissaLabels.texts = {"1"};
    drawer.abscissaLabels.sizes = {{10, 14}};
    EXPECT_EQ(drawer.abscissaLabelRects(), std::vector<QRectF>{QRectF(268, 210, 10, 14)}) << "a single label is centred";
    drawer.ordinateLabels = {};
    EXPECT_TRUE(drawer.ordinateLabelRects().empty());
}

TEST_F(ChartDrawerTest, CurvesMapIntoThePlotLargestFrameFirst)
{
    ChartDrawer drawer = handSizedDrawer();
    // The order is first frame, last frame, lowest and highest luminance. Frame 3 is halfway from
    // 1 to 5, so x is 62 + 211 = 273; luminance 0.5 gives y 194 - 85.5 = 108.5, as y grows
    // downwards.
    drawer.axis = {1, 5, 0, 1};
    drawer.dataPoints = {{{1, 0}, {5, 1}, {3, 0.5}}, {{1, 0.25}}, {}};
    const std::vector<QPointF> first{{484, 23}, {273, 108.5}, {62, 194}};
    EXPECT_EQ(drawer.curvePositions(0), first);

    // One frame and one point: a span of zero puts it in the middle.
    drawer.axis = {1, 1, 0, 0.5};
    EXPECT_EQ(drawer.curvePositions(1), std::vector<QPointF>{QPointF(273, 108.5)});
    EXPECT_TRUE(drawer.curvePositions(2).empty());

    drawer.dataColor = {Qt::red, Qt::blue};
    EXPECT_EQ(drawer.curveColor(2), QColor(Qt::red)) << "a third curve takes the first colour again";
}

// Many frames to a pixel column draw as one bar per column, which still
// reaches a single frame that leaves the others, up or down.
TEST_F(ChartDrawerTest, AOneFrameSpikeOrDipAmongTwentyThousandFramesShows)
{
    constexpr int frames = 20000;
    constexpr int odd = 12345;
    for (const double luminance : {0.9, 0.1}) {
        SCOPED_TRACE(luminance);
        std::vector<QPointF> points = flat(frames, 0.5);
        points[odd - 1].setY(luminance);
        ChartDrawer drawer = luminanceDrawer(frames, {points});
        drawer.dataColor = {Qt::red};
        const QSize size(900, 360);
        drawer.layOut(QRectF(QPointF(), size));
        // One bar per pixel column the plot touches, at most.
        EXPECT_LE(drawer.curveColumns(drawer.curvePositions(0)).size(), static_cast<std::size_t>(drawer.layout.dataRect.width()) + 2);

        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so the checks for black below depend on this fill.
        image.fill(Qt::black);
        QPainter painter(&image);
        drawer.draw(painter);
        painter.end();
        // Largest frame first.
        const QPointF at = drawer.curvePositions(0)[frames - odd];
        EXPECT_EQ(image.pixelColor(static_cast<int>(at.x()), static_cast<int>(std::round(at.y()))), QColor(Qt::red));
        // Frame 20000, at the right edge on the flat part. Ten pixels to its left is inside the
        // plot and thousands of frames from the odd one: black at the odd frame's height, red on
        // the flat line itself.
        const QPointF level = drawer.curvePositions(0).front();
        EXPECT_EQ(image.pixelColor(static_cast<int>(level.x()) - 10, static_cast<int>(std::round(at.y()))), QColor(Qt::black))
            << "only the one frame reaches there";
        EXPECT_EQ(image.pixelColor(static_cast<int>(level.x()) - 10, static_cast<int>(std::round(level.y()))), QColor(Qt::red));
    }
}

// Bars only once frames share a column; each reaches the frames beside it,
// as the line between them would.
TEST_F(ChartDrawerTest, CurveColumnsSpanTheirFramesAndTheirNeighbours)
{
    ChartDrawer drawer = handSizedDrawer();
    drawer.axis = {1, 5, 0, 1};
    drawer.dataPoints = {{{1, 0}, {5, 1}, {3, 0.5}}};
    EXPECT_TRUE(drawer.curveColumns(drawer.curvePositions(0)).empty()) << "no two frames share a column";

    // One frame a pixel: x = 61 + frame, from 62.
    drawer.axis = {1, 423, 0, 1};
    // Frames 1 and 1.5 land at 62 and 62.5, in one column, while 2 and 3 have 63 and 64 to
    // themselves, so four points make three bars. Positions run from the largest frame down: index
    // 1 is frame 2 at y 65.75, index 2 is frame 1.5 at y 151.25.
    drawer.dataPoints = {{{1, 0.5}, {1.5, 0.25}, {2, 0.75}, {3, 0.5}}};
    const auto positions = drawer.curvePositions(0);
    const auto bars = drawer.curveColumns(drawer.curvePositions(0));
    ASSERT_EQ(bars.size(), 3u);
    // Bars grow by half the curve's width on all four sides, as a line drawn with that width
    // would.
    const double half = drawer.defaultCurveWidth / 2;
    EXPECT_EQ(bars[0], QRectF(64 - half, positions[1].y() - half, 1 + 2 * half, positions[0].y() - positions[1].y() + 2 * half))
        << "frame 3, up to frame 2";
    EXPECT_EQ(bars[1], QRectF(63 - half, positions[1].y() - half, 1 + 2 * half, positions[2].y() - positions[1].y() + 2 * half))
        << "frame 2, down to frame 1.5";
    EXPECT_EQ(bars[2], bars[1].translated(-1, 0)) << "frames 1.5 and 1, up to frame 2";
}

TEST_F(ChartDrawerTest, LegendCentresSwatchesAndNamesBelowThePlot)
{
    ChartDrawer drawer = handSizedDrawer();
    drawer.dataNames = {"Measured", "Corrected"};
    const auto items = drawer.legendItems();
    ASSERT_EQ(items.size(), 2u);
    // Name widths depend on the font, so they are read back from the items and only the distances
    // around them are fixed. The box is centred in the bounds, 468 wide from x 16.
    const double total = items[0].textRect.width() + items[1].textRect.width();
    const double boxLeft = 16 + (468 - (total + 32 + 4 * 16)) / 2;
    EXPECT_DOUBLE_EQ(items[0].swatchRect.left(), boxLeft + 16);
    EXPECT_EQ(items[0].swatchRect.size(), QSizeF(16, 3));
    EXPECT_DOUBLE_EQ(items[0].swatchRect.center().y(), drawer.layout.legendRect.center().y());
    EXPECT_DOUBLE_EQ(items[0].textRect.left(), boxLeft + 16 + 16 + 8);
    EXPECT_DOUBLE_EQ(items[1].swatchRect.left(), items[0].textRect.right() + 16 + 16);
    EXPECT_EQ(items[1].text, "Corrected");
}

TEST_F(ChartDrawerTest, TheViewChangesItsChartOnlyOnReload)
{
    LuminanceChartView view;
    view.setOriginalLuminances(flat(3, 0.5));
    view.setLuminanceCount(3);
    EXPECT_TRUE(view.chartDrawer().dataPoints.empty());
    EXPECT_TRUE(view.chartDrawer().abscissaLabels.texts.isEmpty());
    EXPECT_EQ(view.chartDrawer().dataNames.size(), 2);

    view.reloadChart();
    ASSERT_EQ(view.chartDrawer().dataPoints.size(), 2u);
    EXPECT_EQ(view.chartDrawer().dataPoints[0].size(), 3u);
    EXPECT_EQ(view.chartDrawer().abscissaLabels.texts, QStringList({"1", "2", "3"}));
    EXPECT_EQ(view.chartDrawer().ordinateLabels.texts.size(), 6);

    view.setOriginalLuminances(flat(20000, 0.5));
    view.setLuminanceCount(20000);
    view.reloadChart();
    EXPECT_EQ(view.chartDrawer().abscissaLabels.texts, QStringList({"1", "4,000", "8,000", "12,000", "16,000", "20,000"}));
    view.resize(600, 300);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&view, QStringLiteral("twenty-thousand-frames")).isEmpty());
}

TEST_F(ChartDrawerTest, TheViewDrawsItsSeparatorsInTheSecondaryLabelColour)
{
    LuminanceChartView view;
    view.resize(500, 300);
    const QColor separators = view.chartDrawer().seperatorColor;
    EXPECT_EQ(separators, SystemColors::secondaryLabel(view.palette()));
    // rgb() leaves the alpha out, so the opacity is checked on its own. The tolerance covers an
    // alpha rounded to 8 bits, where 0.55 becomes 140 / 255, about 0.549.
    EXPECT_EQ(separators.rgb(), SystemColors::label(view.palette()).rgb()) << "the label colour, dimmed";
    EXPECT_NEAR(separators.alphaF(), 0.55, 0.01);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&view, QStringLiteral("empty")).isEmpty());
}

} // namespace
