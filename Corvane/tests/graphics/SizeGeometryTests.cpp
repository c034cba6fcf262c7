/*
 * Checks sizes and points as plain values: fitting and filling by ratio, clamping, shape
 * questions, rounding, and arithmetic between values and scalars. Sizes go through a helper that
 * allows a few units of rounding error, since ratios such as 4:3 have no exact binary form. Odd
 * input gets its own cases, with negative, zero, infinite and NaN sides, because conversion to
 * integers and comparisons would otherwise be unpredictable there.
 */
#include "Corvane/graphics/PointGeometry.h"
#include "Corvane/graphics/SizeGeometry.h"
#include "Corvane/tests/graphics/GeometryExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

void expectSize(Size actual, Size expected)
{
    EXPECT_DOUBLE_EQ(actual.width, expected.width);
    EXPECT_DOUBLE_EQ(actual.height, expected.height);
}

// A size, the space it goes into, and the results of fitting within that space and of covering it.
struct PlacementCase {
    Size size;
    Size target;
    Size fitted;
    Size filled;
};

TEST(SizeGeometryTest, FittingAndFillingKeepTheRatio)
{
    // For 4 by 3 in 100 by 100 the scales are 25 and 33.3. Fitting takes the smaller, giving 100
    // by 75, and filling the larger, giving 133.3 by 100. When the ratios agree, both give the
    // target itself.
    const PlacementCase cases[] = {
        {{4, 3}, {100, 100}, {100, 75}, {133.33333333333334, 100}},
        {{4, 3}, {300, 100}, {133.33333333333334, 100}, {300, 225}},
        {{2, 1}, {4, 2}, {4, 2}, {4, 2}},
        {{1, 2}, {100, 100}, {50, 100}, {100, 200}},
        {{4000, 3000}, {1000, 400}, {533.33333333333337, 400}, {1000, 750}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << " in " << c.target.width << "x"
                                        << c.target.height);
        expectSize(fitting(c.size, c.target), c.fitted);
        expectSize(filling(c.size, c.target), c.filled);
    }
}

TEST(SizeGeometryTest, InnerFittingAndFillingUseTheGivenRatio)
{
    // Only the ratio argument shapes the result; the size given is just the space: 1080 high at
    // ratio 2 would need 2160 across, so fitting uses the full width and 1920 / 2 = 960.
    expectSize(innerFittingSize({1920, 1080}, 1), {1080, 1080});
    expectSize(innerFittingSize({1920, 1080}, 2), {1920, 960});
    expectSize(innerFillingSize({1920, 1080}, 1), {1920, 1920});
    expectSize(innerFillingSize({1920, 1080}, 2), {2160, 1080});
}

TEST(SizeGeometryTest, PlacementInARectangleCentresOnItsUnsignedSize)
{
    expectRect(fitting(Size{200, 100}, Rect{10, 20, 100, 100}), {10, 45, 100, 50});
    expectRect(filling(Size{200, 100}, Rect{10, 20, 100, 100}), {-40, 20, 200, 100});
    expectRect(centered(Size{50, 50}, Rect{0, 0, 100, 200}), {25, 75, 50, 50});
    // A flipped rectangle keeps its stored origin but centres by |width|, |height|.
    expectRect(centered(Size{50, 50}, Rect{100, 200, -100, -200}), {125, 275, 50, 50});
}

TEST(SizeGeometryTest, ClampingScalesDownOnly)
{
    // The longer side is judged by magnitude: 300 is over 150, so both sides are halved, and the
    // scaled result comes back unsigned.
    expectSize(clamping(Size{-300, 100}, 150), {150, 50});
    expectSize(clamping(Size{100, 50}, 150), {100, 50});
    expectSize(clamping(Size{-100, 50}, 150), {-100, 50}); // within the limit: unchanged, sign included
    expectSize(clamping(Size{100, 300}, 150), {50, 150});
    expectSize(clamping(Size{400, 100}, Size{200, 200}), {200, 50});
    expectSize(clamping(Size{100, 400}, Size{200, 200}), {50, 200});
    expectSize(clamping(Size{100, 100}, Size{200, 200}), {100, 100});
}

TEST(SizeGeometryTest, ShapeTests)
{
    // A square counts as landscape, so the two questions never both hold for it.
    EXPECT_TRUE(isLandscape(Size{10, 10}));
    EXPECT_FALSE(isPortrait(Size{10, 10}));
    EXPECT_TRUE(isPortrait(Size{9, 10}));
    // One zero side is enough to be empty, but a negative side is not.
    EXPECT_TRUE(isEmpty(Size{0, 5}));
    EXPECT_FALSE(isEmpty(Size{-1, 5}));
    EXPECT_EQ(min(Size{3, 2}), 2);
    EXPECT_EQ(max(Size{3, 2}), 3);
    // A NaN side makes the longer side the height, whatever it is.
    EXPECT_EQ(max(Size{nan, 2}), 2);
    EXPECT_TRUE(std::isnan(max(Size{3, nan})));
    expectSize(innerSquare(Size{3, 2}), {2, 2});
    expectSize(outerSquare(Size{3, 2}), {3, 3});
    EXPECT_EQ(whRatio(Size{4, 2}), 2);
    EXPECT_EQ(hwRatio(Size{4, 2}), 0.5);
}

TEST(SizeGeometryTest, RoundingAndTolerance)
{
    EXPECT_EQ(roundIntDesc(Size{1919.5, 1080.4}), QStringLiteral("1920 x 1080"));
    // Halves round away from zero, so -0.5 becomes -1 and not 0.
    EXPECT_EQ(roundIntDesc(Size{-0.5, 2.5}), QStringLiteral("-1 x 3"));
    EXPECT_EQ(roundIntWidthHeight(Size{1919.5, -1080.5}), (IntSize{1920, -1081}));
    expectSize(round(Size{1.2345, 2.5}, 2), {1.23, 2.5});
    // At two places 1.004 rounds to 1.00 and matches; at three it stays apart.
    EXPECT_TRUE(isSimilarTo(Size{1.004, 2}, Size{1.0, 2}, 2));
    EXPECT_FALSE(isSimilarTo(Size{1.004, 2}, Size{1.0, 2}, 3));
    EXPECT_TRUE(overlap(Size{10, 20}, Size{10.5, 19.5}, 0.5));
    EXPECT_FALSE(overlap(Size{10, 20}, Size{10.5, 19.4}, 0.5));
}

TEST(SizeGeometryTest, IntegerRoundingOfSizesWithAZeroSideIsDefined)
{
    // The ratio of a zero-height size is infinite; rounding it must not be undefined.
    const double infiniteRatio = whRatio(Size{1920, 0});
    // The width becomes 10 times an infinite ratio. Casting infinity to an integer is undefined in
    // C++, so the rounding has to saturate at the largest value.
    const IntSize rounded = roundIntWidthHeight(scalingToHeight(Size{1920, 0}, 10));
    EXPECT_TRUE(std::isinf(infiniteRatio));
    EXPECT_EQ(rounded, (IntSize{std::numeric_limits<std::int64_t>::max(), 10}));
    // NaN has no nearest integer and no side to saturate to, so it becomes 0.
    EXPECT_EQ(roundIntWidthHeight(Size{nan, 1}).width, 0);
    EXPECT_EQ(roundIntDesc(Size{-std::numeric_limits<double>::infinity(), 1}),
              QStringLiteral("-9223372036854775808 x 1"));
}

TEST(SizeGeometryTest, CopiesWithChanges)
{
    // An absent value leaves its side unchanged.
    expectSize(with(Size{1, 2}, std::nullopt, 5), {1, 5});
    expectSize(adding(Size{1, 2}, 3), {4, 2});
    expectSize(multiplying(Size{1, 2}, std::nullopt, 3), {1, 6});
    expectSize(scalingToHeight(Size{4, 3}, 30), {40, 30});
    expectSize(scalingToWidth(Size{4, 3}, 40), {40, 30});
    expectSize(flipped(Size{1, 2}), {2, 1});
}

TEST(PointGeometryTest, VectorOperations)
{
    // Keeps the direction and sets the length: (3, 4) has length 5, so a length of 10 doubles it.
    EXPECT_EQ(unitScale(Point{3, 4}, 10), (Point{6, 8}));
    // The zero vector has no direction; it stays zero instead of turning into NaN through a
    // division by its length.
    EXPECT_EQ(unitScale(Point{0, 0}, 10), (Point{0, 0}));
    EXPECT_EQ(length(Point{3, 4}), 5);
    EXPECT_EQ(distance(Point{1, 1}, Point{4, 5}), 5);
    EXPECT_EQ(dotMult(Point{1, 2}, Point{3, 4}), 11);
    EXPECT_EQ(inversed(Point{1, 2}), (Point{2, 1}));
    EXPECT_EQ(inverted(Point{1, 2}), (Point{1, 2}));
    EXPECT_EQ(middle(Point{3, 5}), (Point{1.5, 2.5}));
    EXPECT_EQ(round(Point{-2.5, 2.5}), (Point{-3, 3}));
    EXPECT_TRUE(isSimilarTo(Point{0.001, 5}, Point{0, 5}, 2));
}

TEST(PointGeometryTest, Operators)
{
    Point point{1, 2};
    EXPECT_EQ(-point, (Point{-1, -2}));
    EXPECT_EQ(point + Point(1, 1), (Point{2, 3}));
    EXPECT_EQ(point - 1, (Point{0, 1}));
    // With the scalar on the left, the point is what gets subtracted: 10 - 1 and 10 - 2.
    EXPECT_EQ(10 - point, (Point{9, 8}));
    EXPECT_EQ(2 * point, (Point{2, 4}));
    EXPECT_EQ(point * Point(3, 4), (Point{3, 8}));
    EXPECT_EQ(8 / Point(2, 4), (Point{4, 2}));
    // The steps build on each other: (2, 3), then (4, 6), then (3, 5), then (1.5, 2.5).
    point += 1;
    point *= 2;
    point -= Point{1, 1};
    point /= 2;
    EXPECT_EQ(point, (Point{1.5, 2.5}));

    Size size{4, 6};
    EXPECT_EQ(1 - size, (Size{-3, -5}));
    size /= 2;
    size += Size{1, 1};
    EXPECT_EQ(size, (Size{3, 4}));
}

} // namespace
