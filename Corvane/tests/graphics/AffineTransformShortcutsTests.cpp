/*
 * Checks the order in which the transform shortcuts combine and how a flat transform is laid out
 * in a layer matrix. A table of step lists each edits an identity transform in place, then one
 * sample point is mapped through the result, so a wrong order of composition shows up as a wrong
 * point. The layer test reads single matrix fields instead.
 */
#include "Corvane/graphics/AffineTransformShortcuts.h"
#include "Corvane/graphics/PiConstants.h"
#include "Corvane/graphics/PointGeometry.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using platform::AffineTransform;
using platform::Point;

namespace {

struct ShortcutCase {
    const char* name;
    std::function<void(AffineTransform&)> steps;
    Point point;
    Point mapped;
};

TEST(AffineTransformShortcutsTest, StepsArePrependedAndConcateAppends)
{
    // Calls to scaleBy, translateBy and rotate act on the point in reverse order, the last call
    // first, while concate acts after what is already there. In the third case (1, 1) is scaled to
    // (2, 2) and then moved to (7, 7).
    const ShortcutCase cases[] = {
        // Moved first, then scaled: (1 + 10) x 2.
        {"scale 2, translate (10, 0)",
         [](AffineTransform& t) {
             scaleBy(t, 2);
             translateBy(t, 10, 0);
         },
         {1, 1}, {22, 2}},
        {"translate (10, 0), scale 2",
         [](AffineTransform& t) {
             translateBy(t, 10, 0);
             scaleBy(t, 2);
         },
         {1, 1}, {12, 2}},
        {"concate (5, 5), scale 2",
         [](AffineTransform& t) {
             concate(t, AffineTransform::translation(5, 5));
             scaleBy(t, 2);
         },
         {1, 1}, {7, 7}},
        {"scale 2, concate (1, 0)",
         [](AffineTransform& t) {
             t = scaleTransform(2);
             concate(t, AffineTransform::translation(1, 0));
         },
         {1, 1}, {3, 2}},
        {"translate (5, 0), rotate a quarter",
         [](AffineTransform& t) {
             translateBy(t, 5, 0);
             rotate(t, PI_1_2);
         },
         {1, 0}, {5, 1}},
        {"scale (2, 3)", [](AffineTransform& t) { scaleBy(t, 2, 3); }, {1, 1}, {2, 3}},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        AffineTransform transform = AffineTransform::identity();
        c.steps(transform);
        // The comparison is approximate because the cosine of a rounded quarter turn is not
        // exactly 0.
        EXPECT_TRUE(isSimilarTo(transform.apply(c.point), c.mapped, 12));
    }
}

TEST(AffineTransformShortcutsTest, LayerTransform)
{
    const platform::Transform3D layer = caTransform3D(scaleTransform(3));
    EXPECT_EQ(layer.m11, 3);
    EXPECT_EQ(layer.m22, 3);
    EXPECT_EQ(layer.m33, 1);
    EXPECT_EQ(layer.m44, 1);
    // The translation (5, 6) belongs in the fourth row, m41 and m42, with b in m12 and c in m21.
    const platform::Transform3D moved = caTransform3D(AffineTransform{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(moved.m12, 2);
    EXPECT_EQ(moved.m21, 3);
    EXPECT_EQ(moved.m41, 5);
    EXPECT_EQ(moved.m42, 6);
    EXPECT_EQ(moved.m43, 0);
}

} // namespace
