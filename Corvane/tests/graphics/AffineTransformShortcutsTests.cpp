#include "Corvane/graphics/AffineTransformShortcuts.h"
#include "Corvane/graphics/PiConstants.h"
#include "Corvane/graphics/PointGeometry.h"

#include <gtest/gtest.h>

using namespace corvane;
using platform::AffineTransform;
using platform::Point;

namespace {

TEST(AffineTransformShortcutsTest, StepsArePrepended)
{
    AffineTransform transform = AffineTransform::identity();
    scaleBy(transform, 2);
    translateBy(transform, 10, 0);
    // Moved first, then scaled: (1 + 10) x 2.
    EXPECT_EQ(transform.apply(Point{1, 1}), (Point{22, 2}));

    AffineTransform rotated = AffineTransform::translation(5, 0);
    rotate(rotated, PI_1_2);
    EXPECT_TRUE(isSimilarTo(rotated.apply(Point{1, 0}), Point{5, 1}, 12));

    AffineTransform stretched = AffineTransform::identity();
    scaleBy(stretched, 2, 3);
    EXPECT_EQ(stretched.apply(Point{1, 1}), (Point{2, 3}));
}

TEST(AffineTransformShortcutsTest, ConcateAppliesTheOtherAfterwards)
{
    AffineTransform transform = AffineTransform::identity();
    concate(transform, AffineTransform::translation(5, 5));
    scaleBy(transform, 2);
    EXPECT_EQ(transform.apply(Point{1, 1}), (Point{7, 7}));

    AffineTransform scaled = scaleTransform(2);
    concate(scaled, AffineTransform::translation(1, 0));
    EXPECT_EQ(scaled.apply(Point{1, 1}), (Point{3, 2}));
}

TEST(AffineTransformShortcutsTest, LayerTransform)
{
    const platform::Transform3D layer = caTransform3D(scaleTransform(3));
    EXPECT_EQ(layer.m11, 3);
    EXPECT_EQ(layer.m22, 3);
    EXPECT_EQ(layer.m33, 1);
    EXPECT_EQ(layer.m44, 1);
    const platform::Transform3D moved = caTransform3D(AffineTransform{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(moved.m12, 2);
    EXPECT_EQ(moved.m21, 3);
    EXPECT_EQ(moved.m41, 5);
    EXPECT_EQ(moved.m42, 6);
    EXPECT_EQ(moved.m43, 0);
}

} // namespace
