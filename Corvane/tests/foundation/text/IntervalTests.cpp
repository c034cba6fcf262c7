/*
 * Pins down the behaviour of a closed numeric interval on small concrete bounds: order and
 * validity, membership, comparison to a number of decimal places, set operations, bisection and
 * mapping. The tests share no state, so their order does not matter. Results are compared exactly,
 * so the inputs are chosen to come out without rounding error.
 */
#include "Corvane/foundation/text/Interval.h"

#include <gtest/gtest.h>

#include <limits>

using corvane::Interval;

namespace {

TEST(IntervalTest, BoundsAreKeptAsGivenUnlessOrdered)
{
    EXPECT_EQ(Interval::ordered(5, 2), (Interval{2, 5}));
    // Braces store the bounds as written, so min may exceed max. Code with two values of unknown
    // order has to use ordered() or check isValid().
    const Interval inverted{5, 2};
    EXPECT_EQ(inverted.min, 5);
    EXPECT_FALSE(inverted.isValid());
    EXPECT_TRUE(Interval::unit().isValid());
    EXPECT_FALSE((Interval{0, std::numeric_limits<double>::infinity()}.isClosed()));
    EXPECT_FALSE((Interval{std::numeric_limits<double>::quiet_NaN(), 1}.isClosed()));
    EXPECT_EQ((Interval{2, 6}.length()), 4);
    EXPECT_EQ((Interval{2, 6}.middle()), 4);
}

TEST(IntervalTest, ContainsTestsBothBounds)
{
    const Interval interval{2, 5};
    EXPECT_TRUE(interval.contains(2));
    EXPECT_TRUE(interval.contains(5));
    EXPECT_TRUE(interval.contains(3.5));
    EXPECT_FALSE(interval.contains(1.9)); // a value below the interval is not inside it
    EXPECT_FALSE(interval.contains(5.1));
}

TEST(IntervalTest, OneEndPointIsEnoughForEndPointSimilarity)
{
    const Interval interval{0.1231, 0.5};
    // At three places 0.1231 and 0.123 both read 0.123, so the lower end alone is enough; 0.5004
    // matches the upper end in the same way.
    EXPECT_TRUE(interval.oneEndPointIsSimilarTo(0.123, 3));
    EXPECT_TRUE(interval.oneEndPointIsSimilarTo(0.5004, 3));
    EXPECT_FALSE(interval.oneEndPointIsSimilarTo(0.3, 3));
    EXPECT_TRUE(interval.isSimilarTo({0.123, 0.5001}, 3));
    EXPECT_FALSE(interval.isSimilarTo({0.123, 0.5001}, 4));
    // The ends differ by 0.0769 and 0.1, and both must lie within the tolerance, so 0.09 fails on
    // the upper end alone.
    EXPECT_TRUE(interval.overlap({0.2, 0.4}, 0.1));
    EXPECT_FALSE(interval.overlap({0.2, 0.4}, 0.09));
}

TEST(IntervalTest, RestrictTestsTheMaximumFirst)
{
    EXPECT_EQ((Interval{0, 5}.restrictValue(7)), 5);
    EXPECT_EQ((Interval{0, 5}.restrictValue(-1)), 0);
    EXPECT_EQ((Interval{0, 5}.restrictValue(3)), 3);
    // With crossed bounds the order of the tests decides: 3 is above the maximum 2, so 2 comes
    // back before the minimum 5 counts.
    EXPECT_EQ((Interval{5, 2}.restrictValue(3)), 2);
}

TEST(IntervalTest, IntersectionAndUnion)
{
    EXPECT_EQ(Interval::intersection({0, 5}, {5, 9}), (Interval{5, 5}));
    EXPECT_TRUE((Interval{0, 5}.intersects({5, 9})));
    EXPECT_EQ((Interval{0, 4}.intersection({5, 9})), std::nullopt);
    EXPECT_FALSE((Interval{0, 4}.intersects({5, 9})));
    // The union also covers the gap between 4 and 5, which neither operand contains.
    EXPECT_EQ(Interval::unionOf({0, 4}, {5, 9}), (Interval{0, 9}));
    Interval grown{1, 2};
    grown.formUnion({-1, 1.5});
    EXPECT_EQ(grown, (Interval{-1, 2}));
    EXPECT_EQ((Interval{1, 2}.expandingToValue(4)), (Interval{1, 4}));
    EXPECT_EQ((Interval{1, 2}.expandingToValue(0)), (Interval{0, 2}));
    EXPECT_EQ((Interval{1, 2}.expandingToValue(1.5)), (Interval{1, 2}));
}

TEST(IntervalTest, BisectionAtValues)
{
    const Interval interval{0, 10};
    EXPECT_EQ(interval.bissect(), std::make_pair(Interval{0, 5}, Interval{5, 10}));
    using Halves = std::pair<std::optional<Interval>, std::optional<Interval>>;
    EXPECT_EQ(interval.bissectAtValue(4), (Halves{Interval{0, 4}, Interval{4, 10}}));
    // A cut at the maximum still gives two halves, the upper one of zero length. Beyond the bounds
    // the whole interval goes to one side and the other is empty.
    EXPECT_EQ(interval.bissectAtValue(10), (Halves{Interval{0, 10}, Interval{10, 10}}));
    EXPECT_EQ(interval.bissectAtValue(11), (Halves{interval, std::nullopt}));
    EXPECT_EQ(interval.bissectAtValue(-1), (Halves{std::nullopt, interval}));
}

TEST(IntervalTest, ConvergenceFloorsRatherThanRounds)
{
    EXPECT_TRUE((Interval{0.1231, 0.1239}.hasConverged(3)));
    // Both values round to 0.124, but they floor to 0.123 and 0.124.
    EXPECT_FALSE((Interval{0.1239, 0.1241}.hasConverged(3)));
    EXPECT_TRUE((Interval{1.2, 1.29}.hasConverged(1)));
    EXPECT_FALSE((Interval{1.2, 1.29}.hasConverged(2)));
}

TEST(IntervalTest, MappingAndRandomValues)
{
    const Interval interval{10, 20};
    EXPECT_EQ(interval.scaleNormalizedValue(0.25), 12.5);
    // Values outside 0 to 1 extrapolate instead of being clamped: 10 + (-1 * 10) = 0.
    EXPECT_EQ(interval.scaleNormalizedValue(-1), 0);
    for (int draw = 0; draw < 1000; ++draw) {
        const double value = interval.randomValue();
        ASSERT_GE(value, 10);
        ASSERT_LT(value, 20);
    }
}

TEST(IntervalTest, Description)
{
    EXPECT_EQ(Interval::unit().description(), QStringLiteral("[0.0, 1.0]"));
    EXPECT_EQ((Interval{0.5, 2}.description()), QStringLiteral("[0.5, 2.0]"));
    EXPECT_EQ((Interval{-0.1, 1e-5}.description()), QStringLiteral("[-0.1, 1e-05]"));
}

} // namespace
