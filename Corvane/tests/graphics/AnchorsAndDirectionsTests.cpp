/*
 * Pins down the small value types for anchors, corner sets and directions: their raw numbers,
 * their mirror and turn operations, and their JSON form. Most checks run over the complete case
 * list and rely on round trips, such as opposing twice or turning four times, so a single wrong
 * entry in a mapping breaks them. Raw values are checked literally because they are also what gets
 * encoded.
 */
#include "Corvane/foundation/coding/JsonCoding.h"
#include "Corvane/graphics/CardinalDirection.h"
#include "Corvane/graphics/ClockDirection.h"
#include "Corvane/graphics/HOrientation.h"
#include "Corvane/graphics/Orientation.h"
#include "Corvane/graphics/RectAnchor.h"
#include "Corvane/graphics/RectCorners.h"
#include "Corvane/graphics/VOrientation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;

namespace {

TEST(RectAnchorTest, RawValuesInListOrder)
{
    // The position in this list is the raw value, so reordering the cases would change the meaning
    // of stored numbers. Valid raw values run from 0 to 7, and the neighbours on both sides, 8 and
    // -1, give no anchor.
    const std::vector<RectAnchor::Case> expected{RectAnchor::topLeft,    RectAnchor::topRight,
                                                 RectAnchor::bottomRight, RectAnchor::bottomLeft,
                                                 RectAnchor::middleLeft,  RectAnchor::topCenter,
                                                 RectAnchor::middleRight, RectAnchor::bottomCenter};
    const auto all = RectAnchor::allValues();
    EXPECT_EQ(std::vector<RectAnchor::Case>(all.begin(), all.end()), expected);
    for (int raw = 0; raw < 8; ++raw)
        EXPECT_EQ(RectAnchor::fromRawValue(raw)->rawValue(), raw);
    EXPECT_EQ(RectAnchor::fromRawValue(8), std::nullopt);
    EXPECT_EQ(RectAnchor::fromRawValue(-1), std::nullopt);
}

TEST(RectAnchorTest, SidesAndMirroring)
{
    for (const RectAnchor::Case value : RectAnchor::allValues()) {
        const RectAnchor anchor = value;
        SCOPED_TRACE(anchor.rawValue());
        // Opposing is its own inverse, which catches two anchors mapped to the same opposite.
        EXPECT_EQ(anchor.opposed().opposed(), anchor);
        // The opposed anchor lies on the other sides.
        EXPECT_EQ(anchor.opposed().isTop(), anchor.isBottom());
        EXPECT_EQ(anchor.opposed().isLeft(), anchor.isRight());
        // Flipping works in place, hence the copy. A vertical flip may change the top or bottom
        // side but must leave left and right alone, and the horizontal flip the reverse.
        RectAnchor vertical = anchor;
        vertical.flipVertical();
        EXPECT_EQ(vertical.isTop(), anchor.isBottom());
        EXPECT_EQ(vertical.isLeft(), anchor.isLeft());
        RectAnchor horizontal = anchor;
        horizontal.flipHorizontal();
        EXPECT_EQ(horizontal.isLeft(), anchor.isRight());
        EXPECT_EQ(horizontal.isTop(), anchor.isTop());
        // The three predicates are added as 0 or 1, so the sum of 1 means that exactly one of them
        // holds for the anchor.
        EXPECT_EQ(anchor.isCorner() + anchor.isMiddle() + anchor.isCenter(), 1);
    }
    // An anchor lying on the mirror axis has no counterpart and must stay where it is.
    RectAnchor middle = RectAnchor::middleLeft;
    middle.flipVertical();
    EXPECT_EQ(middle, RectAnchor::middleLeft);
    RectAnchor center = RectAnchor::topCenter;
    center.flipHorizontal();
    EXPECT_EQ(center, RectAnchor::topCenter);
}

TEST(RectCornersTest, FlippedMirrorsTopAndBottom)
{
    EXPECT_EQ(RectCorners::topLeft.flipped(), RectCorners::bottomLeft);
    // The bits are top left 1, bottom left 2, top right 4 and bottom right 8. So 5 is both top
    // corners and flips to 10, both bottom corners.
    EXPECT_EQ(RectCorners(5).flipped().rawValue(), 10);
    EXPECT_EQ(RectCorners(10).flipped().rawValue(), 5);
    // Flipping maps just the four known bits, so 16 vanishes, and -1, with every bit set, comes
    // out as the four corners.
    EXPECT_TRUE(RectCorners(16).flipped().isEmpty());
    EXPECT_EQ(RectCorners(-1).flipped(), RectCorners::allValues);
}

TEST(RectCornersTest, SetOperations)
{
    RectCorners corners{RectCorners::topLeft, RectCorners::bottomRight};
    EXPECT_EQ(corners.rawValue(), 9);
    EXPECT_EQ(RectCorners(48).rawValue(), 48); // unknown bits are kept
    EXPECT_TRUE(corners.contains(RectCorners::topLeft));
    EXPECT_FALSE(corners.contains(RectCorners::topRight));
    // The first member tells whether the corner was newly added, so inserting the same corner
    // again gives false.
    EXPECT_EQ(corners.insert(RectCorners::topRight).first, true);
    EXPECT_EQ(corners.insert(RectCorners::topRight).first, false);
    // Removing an absent corner reports nothing and leaves the set as it was; a present one is
    // returned.
    EXPECT_EQ(corners.remove(RectCorners::bottomLeft), std::nullopt);
    EXPECT_EQ(corners.remove(RectCorners::topLeft), RectCorners::topLeft);
    EXPECT_EQ(corners, (RectCorners{RectCorners::topRight, RectCorners::bottomRight}));
    EXPECT_TRUE(corners.isSubset(RectCorners::allValues));
    EXPECT_TRUE(corners.isDisjoint(RectCorners::topLeft));
    // The set now holds 4 + 8 = 12. Adding top left gives 13, and what is missing from the full 15
    // is 3.
    EXPECT_EQ(corners.unionWith(RectCorners::topLeft).rawValue(), 13);
    EXPECT_EQ(corners.intersection(RectCorners::topRight), RectCorners::topRight);
    EXPECT_EQ(corners.symmetricDifference(RectCorners::allValues).rawValue(), 3);
    EXPECT_EQ(RectCorners::allValues.subtracting(corners).rawValue(), 3);
}

TEST(DirectionTest, FourQuarterTurnsComeBack)
{
    EXPECT_EQ(Orientation(Orientation::up).turnedLeft(), Orientation::left);
    EXPECT_EQ(Orientation(Orientation::up).turnedRight(), Orientation::right);
    EXPECT_EQ(CardinalDirection(CardinalDirection::east).turnedLeft(), CardinalDirection::north);
    EXPECT_EQ(CardinalDirection(CardinalDirection::east).turnedRight(), CardinalDirection::south);
    // Four equal turns must lead back to the start, and a left turn must undo a right one, for
    // each starting case.
    for (const Orientation::Case start : Orientation::allCases()) {
        Orientation turning = start;
        for (int step = 0; step < 4; ++step)
            turning.turnLeft();
        EXPECT_EQ(turning, start);
        EXPECT_EQ(Orientation(start).turnedLeft().turnedRight(), start);
    }
    for (const CardinalDirection::Case start : CardinalDirection::allCases()) {
        CardinalDirection turning = start;
        for (int step = 0; step < 4; ++step)
            turning.turnRight();
        EXPECT_EQ(turning, start);
        EXPECT_EQ(CardinalDirection(start).turnedRight().turnedLeft(), start);
    }
}

TEST(DirectionTest, TogglingSwapsTheTwoCases)
{
    EXPECT_EQ(HOrientation(HOrientation::left).toggled(), HOrientation::right);
    EXPECT_EQ(VOrientation(VOrientation::down).toggled(), VOrientation::up);
    ClockDirection direction = ClockDirection::clockwise;
    direction.toggle();
    EXPECT_EQ(direction, ClockDirection::antiClockwise);
    direction.toggle();
    EXPECT_EQ(direction, ClockDirection::clockwise);
}

TEST(DirectionTest, CodedAsTheBareRawValue)
{
    EXPECT_EQ(JsonCoding<Orientation>::encode(Orientation::right, {}), Json(2));
    EXPECT_EQ(JsonCoding<CardinalDirection>::decode(Json(3), {}), CardinalDirection::south);
    // The exception is caught by hand because its kind is checked too, which EXPECT_THROW cannot
    // do. FAIL is reached if decoding 4, one past the last raw value, returns normally.
    try {
        JsonCoding<Orientation>::decode(Json(4), {});
        FAIL() << "4 names no orientation";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
    EXPECT_THROW(JsonCoding<ClockDirection>::decode(Json(-1), {}), DecodingError);
    // A case name is not accepted in place of its number.
    EXPECT_THROW(JsonCoding<HOrientation>::decode(Json("left"), {}), DecodingError);
}

} // namespace
