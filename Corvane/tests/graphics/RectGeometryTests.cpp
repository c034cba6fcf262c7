/*
 * Works through rectangle geometry in y-up coordinates: building, anchoring, dragging, insetting,
 * placing, scaling, comparing and hashing. Many cases start from one shared constant rectangle,
 * 100 by 50 at the origin, so expected numbers can be checked by eye. Functions that change their
 * argument are tried on a local copy, and the others are compared by their result. Negative sizes
 * recur throughout, because some operations standardize them while others keep the sign.
 */
#include "Corvane/graphics/PiConstants.h"
#include "Corvane/graphics/RectGeometry.h"
#include "Corvane/graphics/RectHash.h"
#include "Corvane/tests/graphics/GeometryExpectations.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace corvane;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

const Rect wide{0, 0, 100, 50};

TEST(RectGeometryTest, Construction)
{
    // The corners may come in either order: the origin takes the smaller x and y, 0 and 5, and the
    // size is the differences, 10 and 15.
    expectRect(rectSpanning({10, 20}, {0, 5}), {0, 5, 10, 15});
    expectRect(rectWithEdges(1, 4, 2, 7), {1, 2, 3, 5});
    expectRect(rectCentered({10, 10}, {4, 2}), {8, 9, 4, 2});
    expectRect(squareCentered({10, 10}, 4), {8, 8, 4, 4});
    expectRect(rect(1920, 1080), {0, 0, 1920, 1080});
    expectRect(squareRect(3), {0, 0, 3, 3});
}

struct AnchorPointCase {
    RectAnchor anchor;
    Point point;
};

TEST(RectGeometryTest, AnchorPointsWithYUp)
{
    const AnchorPointCase cases[] = {
        {RectAnchor::topLeft, {0, 50}},     {RectAnchor::topRight, {100, 50}},
        {RectAnchor::bottomRight, {100, 0}}, {RectAnchor::bottomLeft, {0, 0}},
        {RectAnchor::middleLeft, {0, 25}},  {RectAnchor::topCenter, {50, 50}},
        {RectAnchor::middleRight, {100, 25}}, {RectAnchor::bottomCenter, {50, 0}},
    };
    for (const AnchorPointCase& c : cases) {
        SCOPED_TRACE(c.anchor.rawValue());
        EXPECT_EQ(point(wide, c.anchor), c.point);
    }
    // A flipped rectangle names the same points.
    EXPECT_EQ(point(Rect{100, 50, -100, -50}, RectAnchor::topLeft), (Point{0, 50}));
    // The new rectangle is centred on the anchor, not fitted inside: (100, 50) less half of 10 by
    // 4 gives (95, 48).
    expectRect(rect(wide, RectAnchor::topRight, {10, 4}), {95, 48, 10, 4});
    expectRect(square(wide, RectAnchor::bottomCenter, 6), {47, -3, 6, 6});
}

// One drag: the handle held, where the pointer ends, the rectangle that results, and the handle
// that is then under the pointer.
struct DragCase {
    RectAnchor anchor;
    Point target;
    Rect result;
    RectAnchor anchorAfter;
};

TEST(RectGeometryTest, DraggingAnAnchorMirrorsItAcrossTheOppositeSide)
{
    // The side opposite the handle stays put. Dragging the top right corner to (-20, 30) holds (0,
    // 0), so x spans -20 to 0 and the handle has become the top left. Edge handles ignore one
    // axis, which is why y = 999 changes nothing for the middle left.
    const DragCase cases[] = {
        {RectAnchor::topLeft, {20, 70}, {20, 0, 80, 70}, RectAnchor::topLeft},
        {RectAnchor::topRight, {-20, 30}, {-20, 0, 20, 30}, RectAnchor::topLeft},
        {RectAnchor::bottomCenter, {10, 80}, {0, 50, 100, 30}, RectAnchor::topCenter},
        {RectAnchor::middleLeft, {30, 999}, {30, 0, 70, 50}, RectAnchor::middleLeft},
        {RectAnchor::bottomLeft, {120, 60}, {100, 50, 20, 10}, RectAnchor::topRight},
        {RectAnchor::middleRight, {-10, -10}, {-10, 0, 10, 50}, RectAnchor::middleLeft},
        {RectAnchor::topCenter, {0, -5}, {0, -5, 100, 5}, RectAnchor::bottomCenter},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.rawValue());
        Rect dragged = wide;
        EXPECT_EQ(move(dragged, c.anchor, c.target), c.anchorAfter);
        expectRect(dragged, c.result);
        // The returned handle lies under the pointer on the axes the anchor follows.
        const Point handle = point(dragged, c.anchorAfter);
        // Top and bottom centre handles move in y alone, so their x need not match the pointer;
        // the check below does the same for the middle handles and y.
        if (!c.anchor.isCenter()) {
            EXPECT_EQ(handle.x, c.target.x);
        }
        if (!c.anchor.isMiddle()) {
            EXPECT_EQ(handle.y, c.target.y);
        }
    }
}

// Wraps the in-place function so that its result can stand in a table row; the rectangle is taken
// by value and the caller's stays as it was.
Rect insetBy(Rect rect, const platform::EdgeInsets& insets)
{
    apply(rect, insets);
    return rect;
}

struct ResultCase {
    const char* name;
    Rect result;
    Rect expected;
};

void expectResults(std::initializer_list<ResultCase> cases)
{
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(c.result, c.expected);
    }
}

TEST(RectGeometryTest, InsetsAndShrinking)
{
    // A plain amount comes off both sides, so 10 takes 20 from the width. A percentage is of the
    // whole size and is split between the sides: 0.1 of 100 is 10, or 5 on the left and 5 on the
    // right.
    expectResults({
        {"by 10", shrunkBy(wide, 10), {10, 10, 80, 30}},
        {"by 10, 5", shrunkBy(wide, 10, 5), {10, 5, 80, 40}},
        {"by 10 percent", shrunkByPercent(wide, 0.1), {5, 2.5, 90, 45}},
        {"by half", shrunkByPercent(wide, 0.5), {25, 12.5, 50, 25}},
        {"by -5 grows", shrunkBy(wide, -5), {-5, -5, 110, 60}},
        // The bottom inset moves the origin up in y-up coordinates.
        {"edge insets", insetBy(wide, {1, 2, 3, 4}), {2, 3, 94, 46}},
    });
    EXPECT_TRUE(shrunkBy(wide, 30).isNull()); // a side would go negative
}

TEST(RectGeometryTest, InnerFittingAndFillingRectangles)
{
    const Rect frame{0, 0, 160, 90};
    const Rect target{10, 20, 100, 100};
    // Fitting takes the smaller scale and filling the larger, then the result is centred. For 200
    // by 100 in the 100 by 100 target, fitting halves it and puts it at y = 20 + 25 = 45, while
    // filling keeps its size and puts it at x = 10 - 50 = -40.
    expectResults({
        {"inner fitting 1", innerFittingRect(frame, 1), {35, 0, 90, 90}},
        {"inner fitting 2", innerFittingRect(frame, 2), {0, 5, 160, 80}},
        {"inner fitting 16:9", innerFittingRect(frame, 16.0 / 9), frame},
        {"inner filling 1", innerFillingRect(frame, 1), {0, -35, 160, 160}},
        {"inner filling 2", innerFillingRect(frame, 2), {-10, 0, 180, 90}},
        {"inner fitting, negative size", innerFittingRect(Rect{160, 90, -160, -90}, 1), {35, 0, 90, 90}},
        {"inner filling, negative width", innerFillingRect(Rect{160, 0, -160, 90}, 2), {-10, 0, 180, 90}},
        {"fitting", fitting(Rect{5, 5, 200, 100}, target), {10, 45, 100, 50}},
        {"filling", filling(Rect{5, 5, 200, 100}, target), {-40, 20, 200, 100}},
        {"centered", centered(Rect{0, 0, 50, 50}, Rect{0, 0, 100, 200}), {25, 75, 50, 50}},
    });
    Rect placed{0, 0, 50, 50};
    centerIn(placed, Rect{0, 0, 100, 200});
    expectRect(placed, {25, 75, 50, 50});
    // Starts from the square left by the step before, so the ratio of 1 carries through both
    // remaining calls.
    fitIn(placed, Rect{0, 0, 10, 20});
    expectRect(placed, {0, 5, 10, 10});
    fill(placed, Rect{0, 0, 10, 20});
    expectRect(placed, {-5, 0, 20, 20});
}

TEST(RectGeometryTest, CopiesKeepingAnEdge)
{
    expectRect(withRw(wide, 50), {50, 0, 50, 50});
    expectRect(withLw(wide, 50), {0, 0, 50, 50});
    expectRect(withCw(wide, 50), {25, 0, 50, 50});
    expectRect(withTh(wide, 20), {0, 30, 100, 20});
    expectRect(withBh(wide, 20), {0, 0, 100, 20});
    expectRect(withCh(wide, 20), {0, 15, 100, 20});
    expectRect(with(wide, std::nullopt, 7.0), {0, 7, 100, 50});
    expectRect(with(Rect{0, 0, -100, 50}, 1.0), {1, 0, 100, 50}); // absent width: unsigned
    expectRect(with(wide, Point{1, 2}), {1, 2, 100, 50});
    expectRect(adding(wide, 1.0, 2.0, 3.0, 4.0), {1, 2, 103, 54});
    expectRect(adding(wide, std::nullopt, Size{1, 1}), {0, 0, 101, 51});
    // The far edge stays at 100, so moving the near edge by 10 shortens the width to 90.
    expectRect(shiftingX(wide, 10), {10, 0, 90, 50});
    expectRect(shiftingY(wide, 10), {0, 10, 100, 40});
    expectRect(shifting(wide, {10, 10}), {10, 10, 90, 40});
}

TEST(RectGeometryTest, ExpandMovesTheNearEdgeOrSetsTheFarEdge)
{
    Rect grown = wide;
    // The point lies beyond the origin on both axes, so it sets the far edges. This can shrink as
    // well as grow: the width falls from 100 to 50.
    expand(grown, {50, 60});
    expectRect(grown, {0, 0, 50, 60});
    grown = wide;
    // Below the origin the near edges move and the far ones stay at 100 and 50, giving 110 by 60.
    expand(grown, {-10, -10});
    expectRect(grown, {-10, -10, 110, 60});
    grown = wide;
    expand(grown, {0, 0});
    expectRect(grown, wide);
}

TEST(RectGeometryTest, ScalingRoundingAndClamping)
{
    expectRect(scaledBy(Rect{10, 10, 20, 20}, 2), {20, 20, 40, 40});
    expectRect(scaledBy(Rect{10, 10, 20, 20}, Point{2, 3}), {20, 30, 40, 60});
    // Halves round away from zero, and the four numbers are rounded separately.
    expectRect(round(Rect{0.5, -0.5, 1.4, 2.5}), {1, -1, 1, 3});
    EXPECT_EQ(roundIntWidthHeight(Rect{0, 0, -1919.5, 1080.4}), (IntSize{1920, 1080}));
    EXPECT_EQ(minMax(wide, {150, -5}), (Point{100, 0}));
    EXPECT_EQ(minMax(wide, {50, 20}), (Point{50, 20}));
    expectRect(Rect{1, 2, -3, 4} * 2, {2, 4, 6, 8}); // unsigned size
    Rect stored{1, 2, -3, 4};
    // Unlike the binary operator above, scaling in place keeps the sign of the width.
    stored *= 2;
    expectRect(stored, {2, 4, -6, 8});
    expectRect(-stored, {-2, -4, 6, -8});
    Rect transformed{0, 0, 10, 20};
    // A quarter turn takes (x, y) to (-y, x), so 10 by 20 comes to span -20 to 0 across and 0 to
    // 10 up. The comparison allows for the cosine of the rounded angle not being exactly zero.
    apply(transformed, platform::AffineTransform::rotation(PI_1_2));
    EXPECT_TRUE(isSimilarTo(transformed, Rect{-20, 0, 20, 10}, 9));
}

TEST(RectGeometryTest, RatiosAndSquares)
{
    EXPECT_EQ(whRatio(Rect{0, 0, -100, 50}), 2);
    EXPECT_EQ(xwRatio(Rect{50, 0, -100, 50}), 0.5);
    expectRect(innerSquare(Rect{0, 0, 160, 90}), {35, 0, 90, 90});
    expectRect(outerSquare(Rect{0, 0, 160, 90}), {0, -35, 160, 160});
    expectRect(outerSquare(Rect{0, 0, 90, 160}), {-35, 0, 160, 160});
}

TEST(RectGeometryTest, ToleranceComparisons)
{
    EXPECT_TRUE(isSimilarTo(Rect{0.001, 0, 10, 10}, Rect{0, 0, 10, 10}, 2));
    EXPECT_FALSE(isSimilarTo(Rect{0.001, 0, 10, 10}, Rect{0, 0, 10, 10}, 3));
    // The tolerance is inclusive: 0.5 off passes, while 49.4 against 50 is 0.6 off and fails.
    EXPECT_TRUE(overlap(wide, Rect{0.5, 0, 100, 49.5}, 0.5));
    EXPECT_FALSE(overlap(wide, Rect{0.5, 0, 100, 49.4}, 0.5));
}

TEST(RectGeometryTest, HashingTakesNegativeZeroAsZero)
{
    const Rect positive{0, 0, 10, 10};
    const Rect negative{-0.0, -0.0, 10, 10};
    // Zero and negative zero compare equal but differ in their bits, so hashing the raw bits would
    // break the rule that equal keys have equal hashes.
    EXPECT_EQ(hashValue(positive), hashValue(negative));
    EXPECT_EQ(hashValue(Rect{10, 10, -10, -10}), hashValue(positive)); // the same standardized rectangle
    EXPECT_NE(hashValue(positive), hashValue(Rect{0, 0, 10, 11}));
    const std::unordered_set<Rect> set{positive, negative, {1, 1, 1, 1}};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
