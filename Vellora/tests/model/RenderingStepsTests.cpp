/*
 * Exercises RenderingSteps as a set: named steps are joined into the preset sets, compared through
 * difference, symmetric difference, intersection and subset tests, and then a mutable set shows
 * what insert and remove return.
 */
#include "Vellora/model/RenderingSteps.h"

#include <gtest/gtest.h>

using vellora::RenderingSteps;

TEST(RenderingStepsTest, SetAlgebraOnTheNamedSteps)
{
    const RenderingSteps orientation = RenderingSteps::imageOrientation();
    const RenderingSteps crop = RenderingSteps::imageCrop();
    const RenderingSteps colors = RenderingSteps::colorAdjustments();
    const RenderingSteps encoding = RenderingSteps::contentEncoding();

    EXPECT_EQ((RenderingSteps{orientation, crop, colors}), RenderingSteps::forColorAdjustment());
    EXPECT_EQ((RenderingSteps{orientation, crop, colors, encoding}), RenderingSteps::all());
    EXPECT_EQ(RenderingSteps({}), RenderingSteps::forImageBrowsing());
    EXPECT_TRUE(RenderingSteps({}).isEmpty());

    const RenderingSteps all = RenderingSteps::all();
    EXPECT_EQ(all - encoding, RenderingSteps::forColorAdjustment());
    // The exclusive or drops the shared orientation from {orientation, crop, colors} and adds
    // encoding, which only the right side has.
    EXPECT_EQ(RenderingSteps::forColorAdjustment() ^ RenderingSteps({orientation, encoding}), RenderingSteps({crop, colors, encoding}));
    EXPECT_EQ(all & RenderingSteps::forImageTransform(), orientation);
    EXPECT_TRUE(RenderingSteps::forImageTransform().isSubset(RenderingSteps::forColorAdjustment()));
    EXPECT_FALSE(all.isSubset(RenderingSteps::forColorAdjustment()));
    EXPECT_TRUE(all.isSuperset(crop));
    EXPECT_TRUE(RenderingSteps::forColorAdjustment().isDisjoint(encoding));
    EXPECT_FALSE(all.isDisjoint(encoding));

    RenderingSteps steps;
    EXPECT_TRUE(steps.insert(crop));
    EXPECT_FALSE(steps.insert(crop)) << "already there";
    // One new member is enough for true: crop is already in the set, colors is not.
    EXPECT_TRUE(steps.insert(RenderingSteps({crop, colors})));
    EXPECT_EQ(steps.remove(RenderingSteps({colors, encoding})), colors) << "what was there of the removed";
    EXPECT_EQ(steps, crop);
    EXPECT_TRUE(steps.remove(encoding).isEmpty());

    // Bits beyond the named ones survive: the raw value is a 64-bit integer.
    const RenderingSteps high(std::int64_t{1} << 40);
    // The 2 is crop's raw bit written out, so giving the steps other bit values breaks this line.
    EXPECT_EQ((high | crop).rawValue, (std::int64_t{1} << 40) | 2);
    EXPECT_TRUE((high | crop).contains(high));
}
