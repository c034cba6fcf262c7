/*
 * Checks the arithmetic, ordering and conversions of MediaTime and the interval operations of
 * MediaTimeRange on numbers small enough to work out by hand. Finite times are treated as
 * fractions, a value over a timescale, and a result that had to be rounded is expected to carry a
 * flag saying so. Infinite, indefinite and invalid times go through the same operators as finite
 * ones. The tests share no state, so they can run in any order.
 */
#include "Platform/media/MediaTime.h"
#include "Platform/media/MediaTimeRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::MediaTime;
using platform::MediaTimeRange;

TEST(MediaTimeTest, ArithmeticStaysExactAcrossTimescales)
{
    const MediaTime third = MediaTime::make(1, 3);
    const MediaTime half = MediaTime::make(1, 2);
    // The sum lands on the common multiple of the timescales: 2/6 + 3/6 = 5/6. Value and timescale
    // are checked apart to pin the form of the result too.
    const MediaTime sum = third + half;
    EXPECT_EQ(sum.value, 5);
    EXPECT_EQ(sum.timescale, 6);
    EXPECT_EQ(half - third, MediaTime::make(1, 6));
    EXPECT_EQ(MediaTime::multiplyByRatio(MediaTime::make(1, 25), 1, 2), MediaTime::make(1, 50));
    EXPECT_EQ(MediaTime::multiply(MediaTime::make(33'333, 1'000'000), 3), MediaTime::make(99'999, 1'000'000));
    // 1/30 s is 33333.33 units and goes down, 1/24 s is 41666.67 and goes up, so plain truncation
    // would fail the second check.
    EXPECT_EQ(MediaTime::makeWithSeconds(1.0 / 30, 1'000'000).value, 33'333);
    EXPECT_EQ(MediaTime::makeWithSeconds(1.0 / 24, 1'000'000).value, 41'667);
    EXPECT_TRUE(MediaTime::makeWithSeconds(1.0 / 3, 1'000'000).flags & MediaTime::hasBeenRoundedFlag);
    // Timescales whose common multiple does not fit: added at the finer one, rounded.
    const MediaTime coarse = MediaTime::make(1, 1'000'003);
    // The two timescales share no factor, so their common multiple is their product, about 10^12.
    const MediaTime fine = MediaTime::make(1, 1'000'033);
    EXPECT_EQ((coarse + fine).timescale, 1'000'033);
    EXPECT_TRUE((coarse + fine).flags & MediaTime::hasBeenRoundedFlag);
}

TEST(MediaTimeTest, NonNumericTimesOrderAndPropagate)
{
    const MediaTime big = MediaTime::make(std::numeric_limits<std::int64_t>::max(), 1);
    EXPECT_LT(MediaTime::negativeInfinity(), MediaTime::make(-1000, 1));
    EXPECT_LT(big, MediaTime::positiveInfinity());
    EXPECT_LT(MediaTime::positiveInfinity(), MediaTime::indefinite());
    EXPECT_LT(MediaTime::indefinite(), MediaTime::invalid());
    // Unlike a floating-point NaN, an invalid time equals itself.
    EXPECT_EQ(MediaTime::invalid(), MediaTime::invalid());
    // A sum too large for the 64-bit value becomes infinite instead of wrapping to a negative
    // time.
    EXPECT_TRUE((big + big).isPositiveInfinity());
    EXPECT_FALSE((MediaTime::positiveInfinity() + MediaTime::negativeInfinity()).isValid());
    EXPECT_TRUE((MediaTime::make(1, 2) - MediaTime::positiveInfinity()).isNegativeInfinity());
    EXPECT_TRUE(std::isnan(MediaTime::indefinite().seconds()));
    EXPECT_FALSE(MediaTime::multiplyByRatio(MediaTime::make(1, 2), 1, 0).isValid());
    EXPECT_FALSE(MediaTime::makeWithSeconds(std::nan(""), 600).isValid());
    EXPECT_TRUE(MediaTime::makeWithSeconds(1e300, 600).isPositiveInfinity());
    EXPECT_EQ(MediaTime::absoluteValue(MediaTime::make(-3, 4)), MediaTime::make(3, 4));
}

TEST(MediaTimeRangeTest, ContainmentIntersectionUnionAndClamp)
{
    // Covers 10 s up to but not including 14 s; a contained range may still end exactly at 14 (11
    // + 3), but not at 15 (11 + 4).
    const MediaTimeRange range{MediaTime::make(10, 1), MediaTime::make(4, 1)};
    EXPECT_TRUE(range.containsTime(MediaTime::make(10, 1)));
    EXPECT_FALSE(range.containsTime(MediaTime::make(14, 1)));
    EXPECT_TRUE(range.containsTimeRange({MediaTime::make(11, 1), MediaTime::make(3, 1)}));
    EXPECT_FALSE(range.containsTimeRange({MediaTime::make(11, 1), MediaTime::make(4, 1)}));
    const MediaTimeRange other{MediaTime::make(12, 1), MediaTime::make(5, 1)};
    // The other range runs from 12 to 17, so the overlap is 12 to 14 and the union 10 to 17.
    EXPECT_EQ(range.intersection(other), (MediaTimeRange{MediaTime::make(12, 1), MediaTime::make(2, 1)}));
    EXPECT_EQ(range.unionWith(other), (MediaTimeRange{MediaTime::make(10, 1), MediaTime::make(7, 1)}));
    EXPECT_EQ(range.intersection({MediaTime::make(20, 1), MediaTime::make(1, 1)}), MediaTimeRange::zero());
    EXPECT_EQ(range.clamp(MediaTime::make(2, 1)), MediaTime::make(10, 1));
    // Clamping gives the end itself, 14, although containsTime refuses that time.
    EXPECT_EQ(range.clamp(MediaTime::make(20, 1)), MediaTime::make(14, 1));
    EXPECT_EQ(range.clamp(MediaTime::make(25, 2)), MediaTime::make(25, 2));
}

TEST(MediaTimeTest, AFrameDurationIsTheRateTurnedOverExactly)
{
    EXPECT_EQ(MediaTime::frameDuration(240), MediaTime::make(1, 240));
    // 23.976 is 23976/1000; turned over and reduced by 8 this gives 125/2997.
    EXPECT_EQ(MediaTime::frameDuration(23.976), MediaTime::make(125, 2997));
    EXPECT_EQ(MediaTime::frameDuration(29.97), MediaTime::make(100, 2997));
    EXPECT_EQ(MediaTime::frameDuration(0.01), MediaTime::make(100, 1));
    const MediaTime duration = MediaTime::frameDuration(240);
    EXPECT_EQ(MediaTime::multiply(duration, 240), MediaTime::make(1, 1)) << "no rounding over a second of frames";
    // None of these rates has a usable reciprocal, so the result is an invalid time, not a zero or
    // infinite one.
    for (const double rate : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(MediaTime::frameDuration(rate).isValid()) << rate;
}
