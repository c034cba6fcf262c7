/*
 * Checks the helpers that turn media times into clock texts, split them, compare them, calculate
 * with them and handle ranges. Times are mostly built from seconds, and exact fractions are used
 * where the stored value or the timescale matters. drain runs a split iterator to its end so that
 * its results can be compared as a list.
 */
#include "Corvane/graphics/MediaTimeExtensions.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace corvane;
using platform::MediaTime;
using platform::MediaTimeRange;

namespace {

// Takes the iterator by value, so the caller's own is not advanced. The extra call checks that a
// finished iterator stays finished.
std::vector<double> drain(MediaTimeSplitIterator iterator)
{
    std::vector<double> seconds;
    while (const auto time = iterator.next())
        seconds.push_back(time->seconds());
    EXPECT_FALSE(iterator.next().has_value());
    return seconds;
}

} // namespace

TEST(MediaTimeExtensionsTest, ClockTextsAndBreakdowns)
{
    struct Case {
        MediaTime time;
        const char* desc;
        const char* msDesc;
        const char* name;
        const char* msName;
    };
    // Hours go past two digits instead of wrapping. Plain texts cut the fraction, while texts with
    // milliseconds round it: 59.9996 s has 999.6 ms, which rounds to 1000 and carries on into the
    // minute. Times without a finite value read as zero.
    const Case cases[] = {
        {timeWithSeconds(3661.5), "01:01:01", "01:01:01:500", "01-01-01", "01-01-01-500"},
        {MediaTime::invalid(), "00:00:00", "00:00:00:000", "00-00-00", "00-00-00-000"},
        {MediaTime::indefinite(), "00:00:00", "00:00:00:000", "00-00-00", "00-00-00-000"},
        {timeWithSeconds(100 * 3600), "100:00:00", "100:00:00:000", "100-00-00", "100-00-00-000"},
        // The milliseconds carry into the seconds instead of reading 1000.
        {timeWithSeconds(59.9996), "00:00:59", "00:01:00:000", "00-00-59", "00-01-00-000"},
        {timeWithSeconds(0.9995), "00:00:00", "00:00:01:000", "00-00-00", "00-00-01-000"},
        {timeWithSeconds(0.0004), "00:00:00", "00:00:00:000", "00-00-00", "00-00-00-000"},
        {MediaTime::positiveInfinity(), "00:00:00", "00:00:00:000", "00-00-00", "00-00-00-000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msDesc);
        EXPECT_EQ(hhmmssDesc(c.time), QString::fromLatin1(c.desc));
        EXPECT_EQ(hhmmssmsDesc(c.time), QString::fromLatin1(c.msDesc));
        EXPECT_EQ(hhmmssName(c.time), QString::fromLatin1(c.name));
        EXPECT_EQ(hhmmssmsName(c.time), QString::fromLatin1(c.msName));
    }

    // The breakdown itself does not round, so 999.6 stays and the carry belongs to the texts
    // alone.
    const auto [hh, mm, ss, ms] = hhmmssms(timeWithSeconds(59.9996));
    EXPECT_EQ(hh, 0);
    EXPECT_EQ(mm, 0);
    EXPECT_EQ(ss, 59);
    EXPECT_NEAR(ms, 999.6, 1e-6);
    // Below zero the minutes are cut towards zero and the seconds go down: -61.5 is -1 minute and
    // -1.5 seconds, which reads as -2.
    EXPECT_EQ(hhmmss(timeWithSeconds(-61.5)), std::make_tuple(0.0, -1.0, -2.0));
    EXPECT_EQ(safeSeconds(MediaTime::invalid()), 0.0);
    EXPECT_EQ(safeSeconds(MediaTime::make(3, 4)), 0.75);
}

TEST(MediaTimeExtensionsTest, SplitsIntoMiddlesOfEqualParts)
{
    // Four parts of 0.5 s have their middles at 0.25 + 0.5 * k. A count of zero or less gives no
    // times.
    EXPECT_EQ(drain(split(timeWithSeconds(2), 4)), (std::vector<double>{0.25, 0.75, 1.25, 1.75}));
    EXPECT_TRUE(drain(split(timeWithSeconds(2), 0)).empty());
    EXPECT_TRUE(drain(split(timeWithSeconds(2), -3)).empty());
    const MediaTimeRange range{timeWithSeconds(10), timeWithSeconds(4)};
    // The range runs from 10 to 14, so its start is added to the middles 1 and 3.
    EXPECT_EQ(drain(split(range, 2)), (std::vector<double>{11, 13}));
    // Half of 1/25 cannot be held in 25ths, so the result needs the finer timescale.
    EXPECT_EQ(middle(MediaTime::make(1, 25)), MediaTime::make(1, 50));
}

TEST(MediaTimeExtensionsTest, NearlyEqualIsStrictlyBelowTheTolerance)
{
    const MediaTime one = timeWithSeconds(1);
    // The default tolerance is 1/600 s: half of it passes, and a difference of exactly that much
    // no longer does, in either direction.
    EXPECT_TRUE(isNearlyEqualTo(one, one + MediaTime::make(1, 1200)));
    EXPECT_FALSE(isNearlyEqualTo(one, one + MediaTime::make(1, 600)));
    EXPECT_FALSE(isNearlyEqualTo(one, one - MediaTime::make(1, 600)));
    EXPECT_TRUE(isNearlyEqualTo(one, timeWithSeconds(1.05), 0.1));
    EXPECT_FALSE(isNearlyEqualTo(one, timeWithSeconds(1.1), 0.1));
}

TEST(MediaTimeExtensionsTest, OperatorsWithIntegersRealsAndTimes)
{
    const MediaTime two = timeWithSeconds(2);
    EXPECT_TRUE(two == 2.0);
    EXPECT_TRUE(2.0 == two);
    EXPECT_FALSE(two != 2.0);
    EXPECT_TRUE(two < 2.5);
    EXPECT_TRUE(2.5 > two);
    EXPECT_TRUE(two <= 2.0 && two >= 2.0 && 2.0 <= two && 2.0 >= two);
    EXPECT_FALSE(two > 2.0 || 2.0 < two);

    MediaTime time = MediaTime::zero();
    const MediaTime frame = timeWithSeconds(1.0 / 30);
    for (int k = 0; k < 3; ++k)
        time += frame;
    // A thirtieth of a second is stored as 33,333 millionths, so three frames add up to 99,999 and
    // not to a full tenth. Sums work on the stored integers and keep that loss.
    EXPECT_EQ(time, MediaTime::make(99'999, 1'000'000));
    time -= frame;
    EXPECT_EQ(time.value, 66'666);
    EXPECT_EQ(frame * 3, 3 * frame);
    EXPECT_EQ((two * 0.25).seconds(), 0.5);
    EXPECT_EQ((0.25 * two).seconds(), 0.5);
    EXPECT_EQ(two / 4, timeWithSeconds(0.5));
    MediaTime scaled = two;
    scaled *= 3;
    scaled *= 0.5;
    scaled /= 3;
    EXPECT_EQ(scaled, timeWithSeconds(1));
    // Dividing a time by a time gives a plain number: 0.75 / 0.5 = 1.5.
    EXPECT_EQ(MediaTime::make(3, 4) / MediaTime::make(1, 2), 1.5);
}

TEST(MediaTimeExtensionsTest, RangeHelpers)
{
    const MediaTimeRange whole = timeRangeWithDuration(timeWithSeconds(10));
    EXPECT_EQ(whole.start, MediaTime::zero());
    // Moving the start keeps the duration, so the end goes from 10 to 12.
    const MediaTimeRange moved = withStart(whole, timeWithSeconds(2));
    EXPECT_EQ(moved.end(), timeWithSeconds(12));
    // Moving the end keeps the start. An end before it gives a negative duration, 1 - 2 = -1,
    // which is not clamped.
    const MediaTimeRange backwards = withEnd(moved, timeWithSeconds(1));
    EXPECT_EQ(backwards.duration, timeWithSeconds(-1));
    EXPECT_TRUE(contains(whole, timeWithSeconds(0)));
    // A range includes its start but not its end. A range inside it may still share that end, as
    // the next check shows.
    EXPECT_FALSE(contains(whole, timeWithSeconds(10)));
    EXPECT_TRUE(contains(whole, withEnd(moved, timeWithSeconds(10))));
    // Clamping stops at the end itself, 12, although contains would reject that time.
    EXPECT_EQ(clamp(moved, timeWithSeconds(20)), timeWithSeconds(12));
    EXPECT_EQ(intersection(whole, moved), (MediaTimeRange{timeWithSeconds(2), timeWithSeconds(8)}));
    EXPECT_EQ(unionWith(whole, moved), (MediaTimeRange{MediaTime::zero(), timeWithSeconds(12)}));
}
