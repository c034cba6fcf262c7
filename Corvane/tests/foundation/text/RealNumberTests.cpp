/*
 * Fixes the results of the floating-point helpers at the points where they are easiest to break:
 * halves, negative values, NaN, infinities and the limits of 64-bit integers. Most of the larger
 * tests walk a table of rows, and a scoped trace names the row that failed. Rounding and guarded
 * integer conversion come first, since the later checks on derived conversions expect the same
 * limits. Random values are checked by range and step, because no single draw can be predicted.
 */
#include "Corvane/foundation/text/RealNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace corvane;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr std::int64_t largestInteger = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t smallestInteger = std::numeric_limits<std::int64_t>::min();

// One row feeds round, roundInt and truncate with the same value and places, so their differences
// show side by side.
struct RoundingCase {
    double value;
    int places;
    double rounded;
    std::int64_t roundedInt;
    double truncated;
};

TEST(RealNumberTest, RoundsAndTruncatesToPlaces)
{
    // Negative places work to the left of the decimal point: 1250 at -2 is 12.5 hundreds, which
    // rounds to 1300 and truncates to 1200.
    const RoundingCase cases[] = {
        {3.14159, 2, 3.14, 3, 3.14},
        {2.5, 0, 3, 3, 2},
        {-2.5, 0, -3, -3, -2},
        {2.75, 1, 2.8, 2, 2.7},     // rounds to 2.8, then the decimals are cut off
        {-2.75, 1, -2.8, -2, -2.7},
        {0.125, 2, 0.13, 0, 0.12},  // an exact half rounds away from zero
        {-0.125, 2, -0.13, 0, -0.12},
        {3.789, 1, 3.8, 3, 3.7},
        {-3.789, 1, -3.8, -3, -3.7},
        {1250, -2, 1300, 1300, 1200},
    };
    for (const RoundingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.places << " places");
        // Scaling by a power of ten can disturb the last bits, so the doubles are compared with
        // gtest's tolerance of four units in the last place. The integers must match exactly.
        EXPECT_DOUBLE_EQ(round(c.value, c.places), c.rounded);
        EXPECT_EQ(roundInt(c.value, c.places), c.roundedInt);
        EXPECT_DOUBLE_EQ(truncate(c.value, c.places), c.truncated);
    }
}

TEST(RealNumberTest, FloatComputesInSinglePrecision)
{
    // The expected values are float literals on purpose: 3.14f differs from the double 3.14, so a
    // result computed and returned in double precision would fail here.
    EXPECT_EQ(round(3.14159f, 2), 3.14f);
    EXPECT_EQ(truncate(-3.789f, 1), -3.7f);
    // 0.1f * 10 is exactly 1 in single precision but not in double.
    EXPECT_TRUE(isSimilarTo(0.1f * 10.0f, 1.0f, 7));
    EXPECT_EQ(roundInt(2.5f), 3);
    EXPECT_EQ(floorInt(-2.5f), -3);
    EXPECT_EQ(ceilInt(-2.5f), -2);
}

// The two verdicts are independent: similar depends on places, overlapping on tolerance, and a row
// may pass one and fail the other.
struct ToleranceCase {
    double value;
    double other;
    int places;
    bool similar;
    double tolerance;
    bool overlapping;
};

TEST(RealNumberTest, SimilarityToPlacesAndOverlapWithinATolerance)
{
    // Similarity compares rounded values, not distance. 0.125 and 0.124 are 0.001 apart but round
    // to 0.13 and 0.12, while 1234 and 1249 both round to 1200 at -2 places.
    const ToleranceCase cases[] = {
        {0.123, 0.1234, 3, true, 0.0004, true},
        {0.123, 0.1234, 4, false, 0.0003, false},
        {1.004, 1.0, 2, true, 0.005, true},
        {1.004, 1.0, 3, false, 0.001, false},
        {0.125, 0.124, 2, false, 0.002, true}, // either side of a half at two places
        {1234.0, 1249.0, -2, true, 15, true},
        {1.0, 1.5, 0, false, 0.5, true},       // both tolerance bounds are included
        {1.5, 1.0, 0, false, 0.49, false},
        {nan, nan, 2, false, infinity, false},
    };
    for (const ToleranceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " vs " << c.other);
        EXPECT_EQ(isSimilarTo(c.value, c.other, c.places), c.similar);
        EXPECT_EQ(overlap(c.value, c.other, c.tolerance), c.overlapping);
    }
}

struct ConversionCase {
    const char* name;
    double value;
    std::int64_t truncated;
};

TEST(RealNumberTest, IntegerConversionsAreDefinedForEveryDouble)
{
    // Casting a double outside the 64-bit range, or NaN, is undefined in C++, so these rows expect
    // the nearest limit, or 0 for NaN. 2^63 is one more than the largest integer, and the closest
    // double below it is 2^63 - 1024, which must convert exactly.
    const ConversionCase cases[] = {
        {"positive", 2.9, 2},
        {"negative", -2.9, -2},
        {"NaN", nan, 0},
        {"+infinity", infinity, largestInteger},
        {"-infinity", -infinity, smallestInteger},
        {"above range", 1e19, largestInteger},
        {"below range", -1e19, smallestInteger},
        {"2^63 itself", 9223372036854775808.0, largestInteger},
        {"-2^63 fits", -9223372036854775808.0, smallestInteger},
        {"largestInteger double below 2^63", 9223372036854774784.0, 9223372036854774784},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(intValue(c.value), c.truncated);
        // Only 2.9 and -2.9 reach llround, giving 3 and -3. For the other rows its result could be
        // undefined, and doubles that large have no fraction left to round, so the truncated value
        // serves.
        EXPECT_EQ(roundInt(c.value), std::isnan(c.value) || std::abs(c.value) > 1e18 ? c.truncated
                                                                                       : std::llround(c.value));
    }
    EXPECT_EQ(intValue(std::numeric_limits<float>::infinity()), largestInteger);
    EXPECT_EQ(intValue(std::numeric_limits<float>::quiet_NaN()), 0);
    // 2^63 is exact in single precision too, so the upper limit has to hold for float input as
    // well.
    EXPECT_EQ(intValue(9223372036854775808.0f), largestInteger);
}

TEST(RealNumberTest, DerivedConversionsUseTheGuardedConversion)
{
    EXPECT_EQ(floorInt(nan), 0);
    EXPECT_EQ(ceilInt(-infinity), smallestInteger);
    EXPECT_EQ(roundInt(1e300, 2), largestInteger);
    EXPECT_EQ(roundInt(-1e300, -2), smallestInteger);
    EXPECT_EQ(toByte(1.0), 255);
    // 0.5 * 255 is 127.5, and the fraction is cut off rather than rounded.
    EXPECT_EQ(toByte(0.5), 127);
    // The result is not confined to 0..255: infinity gives the 64-bit maximum, so it needs a wide
    // integer to hold it.
    EXPECT_EQ(toByte(infinity), largestInteger);
    EXPECT_EQ(toByte(nan), 0);
    // Truncation of a value too large for 64 bits leaves it whole as it is.
    EXPECT_EQ(truncate(1e300, 2), 1e300);
    EXPECT_TRUE(std::isnan(truncate(nan, 2)));
}

TEST(RealNumberTest, SignNormAndIntegerTests)
{
    EXPECT_EQ(sign(0.0), 1.0);
    // Negative zero compares equal to zero, so it counts as positive here.
    EXPECT_EQ(sign(-0.0), 1.0);
    EXPECT_EQ(sign(-3.0f), -1.0f);
    EXPECT_EQ(norm(-2.5), 2.5);
    EXPECT_TRUE(isInteger(3.0));
    EXPECT_TRUE(isInteger(-2.0));
    EXPECT_FALSE(isInteger(3.5));
    EXPECT_FALSE(isInteger(nan));
}

TEST(RealNumberTest, GlueSnapsOnlyStrictlyInsideTheDelta)
{
    EXPECT_EQ(glue(10.4, 10.0, 0.5), 10.0);
    EXPECT_EQ(glue(9.6, 10.0, 0.5), 10.0);
    // At a distance of exactly 0.5 the value stays as it is; 10.4, at 0.4, snaps to 10.
    EXPECT_EQ(glue(10.5, 10.0, 0.5), 10.5);
    EXPECT_EQ(glue(9.5, 10.0, 0.5), 9.5);
}

TEST(RealNumberTest, ClampGivesTheMinimumWhenTheBoundsAreCrossed)
{
    EXPECT_EQ(clamp(3.0, 0.0, 10.0), 3.0);
    EXPECT_EQ(clamp(-1.0, 0.0, 10.0), 0.0);
    EXPECT_EQ(clamp(11.0, 0.0, 10.0), 10.0);
    // 3 is below the minimum 5, and that wins over the maximum 2. Interval::restrictValue settles
    // crossed bounds the other way round.
    EXPECT_EQ(clamp(3.0, 5.0, 2.0), 5.0);
}

TEST(RealNumberTest, PositiveModMovesNegativeRemaindersUp)
{
    EXPECT_EQ(positiveMod(-1.0, 5.0), 4.0);
    // The remainder of -7.5 by 5 is -2.5, and adding 5 once gives 2.5. Plain mod, below, keeps the
    // sign of the dividend.
    EXPECT_EQ(positiveMod(-7.5, 5.0), 2.5);
    EXPECT_EQ(positiveMod(7.5, 5.0), 2.5);
    EXPECT_EQ(mod(-7.5, 5.0), -2.5);
}

TEST(RealNumberTest, UnitConversionsUseTheDecimalFactors)
{
    // The product is slightly under 1, so the expected value repeats the factor instead of naming
    // the ideal result.
    EXPECT_DOUBLE_EQ(mm2inches(25.4), 25.4 * 0.0393700787);
    EXPECT_DOUBLE_EQ(mm2points(10.0), 28.34645669);
    EXPECT_DOUBLE_EQ(points2inches(72.0), 72 * 0.0138889); // not exactly 1
    EXPECT_DOUBLE_EQ(points2mm(10.0), 3.52778);
    EXPECT_EQ(days2seconds(2.0), 172800.0);
    EXPECT_EQ(weeks2seconds(1.0), 604800.0);
}

TEST(RealNumberTest, RandomValuesAreHundredthSteps)
{
    for (int draw = 0; draw < 2000; ++draw) {
        const double unit = randomUnitValue<double>();
        ASSERT_GE(unit, 0.0);
        ASSERT_LE(unit, 0.99);
        // Hundredths have no exact binary form, so a small error is allowed around the whole
        // number.
        ASSERT_NEAR(unit * 100, std::round(unit * 100), 1e-9);
        const double ranged = randomValue(10.0, 20.0);
        ASSERT_GE(ranged, 10.0);
        ASSERT_LT(ranged, 20.0);
        const float big = randomValue<float>();
        ASSERT_GE(big, 0.0f);
        // The bound 2^32 is included because a float cannot hold 2^32 - 1, which rounds up to
        // 2^32.
        ASSERT_LE(big, 4294967296.0f);
    }
}

struct FractionCase {
    double value;
    double threshold;
    Fraction expected;
};

TEST(RealNumberTest, FractionFindsContinuedFractionConvergents)
{
    // The first convergent close enough wins. For pi, 22/7 is off by about 0.00126, so a threshold
    // of 1e-3 moves on to 333/106, and 1e-6 needs 355/113. Values that are not finite give 0/1,
    // and 1e300 stops at the largest numerator.
    const FractionCase cases[] = {
        {0.75, 1e-6, {3, 4}},
        {2.0, 1e-6, {2, 1}},
        {-0.5, 1e-6, {-1, 2}},
        {3.141592653589793, 1e-6, {355, 113}},
        {3.141592653589793, 1e-3, {333, 106}},
        {1.7777777, 1e-4, {16, 9}},
        {infinity, 1e-6, {0, 1}},
        {-infinity, 1e-6, {0, 1}},
        {nan, 1e-6, {0, 1}},
        {1e300, 1e-6, {largestInteger, 1}},
    };
    for (const FractionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " within " << c.threshold);
        const Fraction result = fraction(c.value, c.threshold);
        EXPECT_EQ(result.numerator, c.expected.numerator);
        EXPECT_EQ(result.denominator, c.expected.denominator);
    }
    // A threshold of zero gives the same fraction as 1e-8, so the search still ends for a value it
    // cannot hit exactly.
    EXPECT_EQ(fraction(3.141592653589793, 0.0), fraction(3.141592653589793, 1e-8));
    EXPECT_EQ(fraction(0.75f, 1e-6f), (Fraction{3, 4}));
}

} // namespace
