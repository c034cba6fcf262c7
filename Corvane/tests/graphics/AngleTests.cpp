/*
 * Tests an angle type that brings its value into one turn when built from degrees or radians, and
 * classifies it by size. Some expected values carry rounding digits on purpose, because degrees
 * are read back through a conversion from radians. The compound operators are the exception to the
 * normalising and have a test of their own.
 */
#include "Corvane/graphics/Angle.h"
#include "Corvane/graphics/PiConstants.h"

#include <gtest/gtest.h>

using corvane::Angle;

namespace {

using Type = Angle::AngleType;

struct DegreesCase {
    double degrees;
    // What degrees() returns after normalising and the trip through radians, so 30 comes back as
    // 29.999999999999996.
    double storedDegrees;
    Type type;
};

TEST(AngleTest, NormalisesIntoOneTurnAndClassifies)
{
    const DegreesCase cases[] = {
        {0, 0, Type::zero},       {30, 29.999999999999996, Type::acute},
        {90, 90, Type::right},     {120, 119.99999999999999, Type::obtuse},
        {180, 180, Type::straight}, {270, 270, Type::reflex},
        {-90, 270, Type::reflex},  {360, 0, Type::zero},
        {720, 0, Type::zero},
    };
    for (const DegreesCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Angle angle = Angle::fromDegrees(c.degrees);
        EXPECT_DOUBLE_EQ(angle.degrees(), c.storedDegrees);
        EXPECT_EQ(angle.type(), c.type);
    }
    // Adding a full turn to -1e-20 rounds to exactly the full turn, so the upper end of the range
    // can occur in a normalised angle.
    EXPECT_EQ(Angle::fromRadians(-1e-20).radians(), corvane::PI_2_1);
    EXPECT_EQ(Angle::fromDegrees(30).degrees(), 29.999999999999996);
    Angle set;
    set.setDegrees(-90);
    EXPECT_EQ(set.radians(), corvane::PI_3_2);
}

TEST(AngleTest, RelatedAngles)
{
    EXPECT_EQ(Angle::fromDegrees(30).complementary().degrees(), 60.00000000000001);
    // From 90 degrees on, these samples are completed to 180 instead of 90: 180 - 100 = 80, and 90
    // stays 90.
    EXPECT_DOUBLE_EQ(Angle::fromDegrees(100).complementary().degrees(), 80);
    EXPECT_DOUBLE_EQ(Angle::fromDegrees(90).complementary().degrees(), 90);
    EXPECT_DOUBLE_EQ(Angle::fromDegrees(0).complementary().degrees(), 90);
    EXPECT_DOUBLE_EQ(Angle::fromDegrees(200).supplementary().degrees(), 160);
    EXPECT_EQ(Angle::zero().explementary().radians(), 0);
    EXPECT_DOUBLE_EQ(Angle::fromDegrees(90).explementary().degrees(), 270);
}

TEST(AngleTest, CompoundAssignmentKeepsTheRawValue)
{
    EXPECT_DOUBLE_EQ((Angle::fromDegrees(270) + Angle::fromDegrees(180)).degrees(), 90);
    EXPECT_DOUBLE_EQ((Angle::fromDegrees(30) - Angle::fromDegrees(90)).degrees(), 300);
    Angle sum = Angle::fromDegrees(270);
    sum += Angle::fromDegrees(180);
    // 270 + 180 = 450 degrees is kept as 2.5 pi, where the plain operator gives 90. The type is
    // judged from this raw value: reduced to one turn it would be a right angle, not a reflex one.
    EXPECT_EQ(sum.radians(), 7.853981633974483);
    EXPECT_EQ(sum.type(), Type::reflex);
    Angle difference = Angle::fromDegrees(30);
    difference -= Angle::fromDegrees(90);
    EXPECT_LT(difference.radians(), 0);
    EXPECT_EQ(difference.type(), Type::reflex);
}

TEST(AngleTest, ComparisonAndDescription)
{
    EXPECT_LT(Angle::fromDegrees(10), Angle::fromDegrees(20));
    EXPECT_GT(Angle::fromDegrees(350), Angle::fromDegrees(-20)); // -20 deg is 340 deg
    EXPECT_EQ(Angle::right(), Angle::fromDegrees(90));
    EXPECT_EQ(Angle::straight().radians(), corvane::PI_1_1);
    EXPECT_EQ(Angle::fromDegrees(90).description(), QStringLiteral("90.0 deg"));
    EXPECT_EQ(Angle::fromDegrees(30).description(), QStringLiteral("29.999999999999996 deg"));
    EXPECT_EQ(Angle::radiansToDegrees(corvane::PI_1_1), 180);
    // The static conversions do not normalise, so two turns stay two turns.
    EXPECT_EQ(Angle::degreesToRadians(720), 4 * corvane::PI_1_1);
}

} // namespace
