/*
 * Pins down plane geometry on coordinates small enough to work out by hand: lines held as a normal
 * and an offset, segments held as two end points, triangles, and the hull and area of point lists.
 * Tables of cases cover the branches of segment crossing and triangle turning, and the other tests
 * spell out single results. The tests share no state, so their order does not matter.
 */
#include "Corvane/graphics/Line.h"
#include "Corvane/graphics/PolygonGeometry.h"
#include "Corvane/graphics/Segment.h"
#include "Corvane/graphics/Triangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace corvane;
using platform::Point;

namespace {

TEST(LineTest, ThroughTwoPointsWithAUnitNormal)
{
    const Line horizontal({0, 1}, {1, 1});
    const Line vertical({2, 0}, {2, 1});
    // A line is kept as a, b, c with ax + by + c = 0, where (a, b) is the direction turned a
    // quarter counterclockwise. From (2, 0) to (2, 1) the normal is (-1, 0), and c = 2 makes x = 2
    // satisfy it.
    EXPECT_EQ(horizontal, Line(0, 1, -1));
    EXPECT_EQ(vertical, Line(-1, 0, 2));
    EXPECT_EQ(horizontal.intersects(vertical), (Point{2, 1}));
    EXPECT_EQ(horizontal.intersects(horizontal.withC(5)), std::nullopt);
    // Equal points give no direction to normalize, so the result is the zero line and not NaN.
    EXPECT_EQ(Line({3, 3}, {3, 3}), Line(0, 0, 0));
    // Distances are signed, positive on the side the normal points to: 3 - 1 = 2 above the line,
    // -1 - 1 = -2 below it.
    EXPECT_EQ(horizontal.distance({0, 3}), 2);
    EXPECT_EQ(horizontal.distance({0, -1}), -2);
    Line moved = horizontal;
    moved.offsetBy(1);
    EXPECT_EQ(moved.distance({0, 0}), 0);
}

struct CrossingCase {
    const char* name;
    Segment first;
    Segment second;
    std::optional<Point> crossing;
};

TEST(SegmentTest, IntersectionsIncludeEndPointsInEitherOrder)
{
    const CrossingCase cases[] = {
        {"diagonals", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, Point{1, 1}},
        {"parallel", {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, std::nullopt},
        {"apart", {{0, 0}, {1, 1}}, {{3, 0}, {2, 1}}, std::nullopt},
        {"shared end point", {{0, 0}, {1, 1}}, {{1, 1}, {2, 0}}, Point{1, 1}},
        {"end on the other's middle", {{0, 0}, {2, 0}}, {{1, 0}, {1, 5}}, Point{1, 0}},
        {"just short", {{0, 0}, {2, 0}}, {{1, 0.001}, {1, 5}}, std::nullopt},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.first.intersects(c.second), c.crossing);
        EXPECT_EQ(c.second.intersects(c.first), c.crossing);
        EXPECT_EQ(c.first.reversed().intersects(c.second), c.crossing);
    }
    // The parameters are fractions along the two segments: (1, 1) lies a quarter of the way to (4,
    // 4), and half way from (0, 2) to (2, 0).
    const auto found = Segment{{0, 0}, {4, 4}}.findIntersection({{0, 2}, {2, 0}});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->point, (Point{1, 1}));
    EXPECT_DOUBLE_EQ(found->param1, 0.25);
    EXPECT_DOUBLE_EQ(found->param2, 0.5);
}

TEST(SegmentTest, HorizontalIntersections)
{
    const Segment diagonal{{0, 0}, {10, 10}};
    EXPECT_EQ(diagonal.intersectsHorizontal(5), (Point{5, 5}));
    // A height a hair past the end still counts, and the point is extended to it instead of being
    // clamped to (10, 10).
    EXPECT_EQ(diagonal.intersectsHorizontal(10.000001), (Point{10.000001, 10.000001}));
    EXPECT_EQ(diagonal.intersectsHorizontal(11), std::nullopt);
    EXPECT_EQ(diagonal.intersectsHorizontal(-0.1), std::nullopt);
    EXPECT_EQ((Segment{{3, 0}, {3, 8}}.intersectsHorizontal(2)), (Point{3, 2}));
    // A horizontal segment along the line has no single crossing point.
    EXPECT_EQ((Segment{{0, 4}, {10, 4}}.intersectsHorizontal(4)), std::nullopt);
}

TEST(SegmentTest, DistanceToTheLineAndParameters)
{
    const Segment base{{0, 0}, {10, 0}};
    EXPECT_EQ(base.distance({5, 5}), (Segment::Distance{5, 0.5}));
    // The distance is to the endless line, so a point past the end still gets 3, with parameter 20
    // / 10 = 2.
    EXPECT_EQ(base.distance({20, 3}), (Segment::Distance{3, 2}));
    EXPECT_EQ(Segment::zero().distance({20, 3}), (Segment::Distance{0, 0}));
    // This is the distance from the start over the length, not the projection, which was 0.5 for
    // the same point above.
    EXPECT_DOUBLE_EQ(base.parameter({5, 5}), std::sqrt(50.0) / 10);
    EXPECT_EQ(base.point(0.25), (Point{2.5, 0}));
    EXPECT_EQ(base.midpoint(), (Point{5, 0}));
    EXPECT_EQ(base.normal(), (Point{0, 1}));
    EXPECT_EQ(Segment::zero().normal(), (Point{0, 0}));
    EXPECT_EQ((Segment{{3, 4}, {1, 1}}.boundingRect()), (platform::Rect{1, 1, 2, 3}));
}

TEST(SegmentTest, ContainsPointsOnAxisParallelSegmentsAndEnds)
{
    const Segment horizontal{{0, 0}, {10, 0}};
    EXPECT_TRUE(horizontal.contains({5, 0}));
    EXPECT_TRUE(horizontal.contains({10, 0}));
    EXPECT_TRUE(horizontal.contains({0, 0}));
    EXPECT_FALSE(horizontal.contains({11, 0}));
    EXPECT_FALSE(horizontal.contains({5, 0.01}));
    const Segment diagonal{{0, 0}, {4, 4}};
    EXPECT_TRUE(diagonal.contains({4, 4}));
    EXPECT_TRUE(diagonal.contains({1, 1}));
    EXPECT_FALSE(diagonal.contains({5, 5}));
}

TEST(SegmentTest, ColinearMeansParallelDirections)
{
    const Segment vertical{{0, 0}, {0, 5}};
    const Segment horizontal{{0, 0}, {5, 0}};
    EXPECT_FALSE(vertical.isColinearTo(horizontal, 0.01));
    EXPECT_FALSE(horizontal.isColinearTo(vertical, 0.01));
    EXPECT_TRUE(vertical.isColinearTo({{3, 1}, {3, -7}}, 0.01));
    // A rise of 0.01 over 5 is a slope of 0.002, within the tolerance; 0.2 over 5 is 0.04, beyond
    // it.
    EXPECT_TRUE(horizontal.isColinearTo({{0, 1}, {5, 1.01}}, 0.01));
    EXPECT_FALSE(horizontal.isColinearTo({{0, 1}, {5, 1.2}}, 0.01));
}

TEST(SegmentTest, ComparisonsDirectAndReversed)
{
    const Segment segment{{0, 0}, {1, 2}};
    EXPECT_TRUE(segment.isEqualTo({{0, 0}, {1, 2}}));
    EXPECT_FALSE(segment.isEqualTo(segment.reversed()));
    EXPECT_TRUE(segment.isEqualToReversed(segment.reversed()));
    EXPECT_TRUE(segment.isSimilarToReversed({{1.001, 2}, {0, 0}}, 2));
    // In doubles 1.1 - 1 comes out slightly above 0.1, so a bare 0.1 would reject this pair.
    EXPECT_TRUE(segment.overlapReversed({{1.1, 2}, {0, 0}}, 0.1 + 1e-12));
    EXPECT_FALSE(segment.overlap({{0, 0}, {1.2, 2}}, 0.1));
    EXPECT_TRUE((Segment{{1, 1}, {1.0004, 1}}.isPoint(3)));
}

struct TurnCase {
    Triangle triangle;
    Triangle::CollinearityState state;
};

TEST(TriangleTest, CollinearityAtSixPlaces)
{
    using State = Triangle::CollinearityState;
    const TurnCase cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}}, State::counterClockwiseTurn},
        {{{0, 0}, {1, 1}, {1, 0}}, State::clockwiseTurn},
        {{{0, 0}, {1, 1}, {2, 2.0000001}}, State::line},
        {{{1, 1}, {1, 1}, {1, 1}}, State::point},
    };
    for (const TurnCase& c : cases)
        EXPECT_EQ(c.triangle.collinearity(6), c.state);
    EXPECT_EQ((Triangle{{0, 0}, {2, 0}, {0, 2}}.signedArea()), 2);
}

TEST(TriangleTest, Arithmetic)
{
    const Triangle unit{{0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(unit - 1, (Triangle{{-1, -1}, {0, -1}, {-1, 0}}));
    EXPECT_EQ(1 - unit, (Triangle{{1, 1}, {0, 1}, {1, 0}}));
    EXPECT_EQ(unit * 2 / 2, unit);
    EXPECT_EQ(-unit + unit, Triangle::zero());
    Triangle moved = unit;
    moved += unit;
    moved -= 1;
    // Doubling gives (0, 0), (2, 0), (0, 2), and the scalar then comes off both coordinates of the
    // three corners.
    EXPECT_EQ(moved, (Triangle{{-1, -1}, {1, -1}, {-1, 1}}));
    EXPECT_TRUE(unit.isSimilarTo({{0.001, 0}, {1, 0}, {0, 1}}, 2));
    EXPECT_TRUE(unit.overlap({{0.1, 0}, {1, 0.1}, {0, 1}}, 0.1));
}

TEST(PolygonGeometryTest, ConvexHullDropsInnerAndEdgePoints)
{
    const std::vector<Point> points{{0, 0}, {1, 1}, {2, 2}, {2, 0}, {0, 2}, {1, 0.5}, {1, 0}};
    // The order matters to the comparison: counterclockwise from the lower left corner. (1, 1) and
    // (1, 0.5) lie inside, and (1, 0) lies on the bottom edge, so none of them is a vertex.
    const std::vector<Point> expected{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_EQ(convexHull(points), expected);
    std::vector<Point> inPlace = points;
    EXPECT_EQ(convexHullInPlace(inPlace), expected);
    EXPECT_EQ(inPlace, expected);
    EXPECT_EQ(convexHull({{3, 4}}), (std::vector<Point>{{3, 4}}));
    EXPECT_TRUE(convexHull({}).empty());
}

TEST(PolygonGeometryTest, HullOrderingToleratesNearlyEqualX)
{
    // x values within 1e-5 of each other chain into an order that is not
    // transitive, which a standard sort does not allow; the hull must still
    // be built from the input points alone.
    std::vector<Point> points;
    // The x values run from 0 to 0.000024 in steps of 0.000004. Thus 0 and 0.000008 count as
    // equal, as do 0.000008 and 0.000016, but 0 and 0.000016 do not.
    for (int i = 0; i < 200; ++i)
        points.push_back({(i % 7) * 0.000004, static_cast<double>((i * 37) % 11)});
    points.push_back({1, 5});
    const std::vector<Point> hull = convexHull(points);
    ASSERT_FALSE(hull.empty());
    for (const Point& vertex : hull)
        EXPECT_NE(std::find(points.begin(), points.end(), vertex), points.end());
    // The points fit in a box 1 wide and 10 high, so a larger area would mean a broken outline.
    EXPECT_LE(polygonArea(hull), 10.0 * 1.0);
}

TEST(PolygonGeometryTest, AreaByTheShoelaceFormula)
{
    const std::vector<Point> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(polygonArea(square), 1);
    // Walking the square clockwise flips the sign of the shoelace sum, yet the area stays
    // positive.
    EXPECT_EQ(polygonArea({square.rbegin(), square.rend()}), 1);
    EXPECT_EQ(polygonArea({{0, 0}, {1, 1}, {2, 2}}), 0);
    EXPECT_EQ(polygonArea({}), 0);
}

} // namespace
