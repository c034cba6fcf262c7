/*
 * Checks the arithmetic behind the crop tool without any view: turning regions into rectangles and
 * back, placing and hiding handles, and keeping a dragged rectangle on the image, in its ratio and
 * at least a pixel large. The geometry is a value made from an image rectangle, an optional ratio
 * and a pixel's size, so each test builds one and compares results with numbers worked out by
 * hand.
 */
#include "Vellora/app/views/player/CropGeometry.h"

#include <gtest/gtest.h>

using namespace vellora;
using corvane::RectAnchor;

namespace {

// An image of 400 x 200 points whose bottom left corner stands at (50, 40), y up.
CropGeometry onImage(std::optional<double> ratio = std::nullopt)
{
    // The image does not start at the origin, so a result that forgets the offset shows up. One
    // pixel is one point here, which makes the smallest crop 1 x 1 when no ratio is set.
    return {platform::Rect(50, 40, 400, 200), ratio, platform::Size{1, 1}};
}

TEST(CropGeometryTest, TheRegionStandsOnTheImageFromItsBottomLeft)
{
    const platform::Rect region(0.1, 0.2, 0.5, 0.6);
    // The left edge is 50 + 0.1 * 400 = 90 and the bottom 40 + 0.2 * 200 = 80. For the square
    // below, 80 points of width go, half on each side, giving x 130.
    EXPECT_EQ(onImage().displayedRect(region), platform::Rect(90, 80, 200, 120));
    EXPECT_EQ(onImage().region(platform::Rect(90, 80, 200, 120)), region);
    EXPECT_EQ(onImage(1.0).displayedRect(region), platform::Rect(130, 80, 120, 120)) << "fitted to the ratio, centred";
    EXPECT_FALSE(onImage().displayedRect(std::nullopt));
}

TEST(CropGeometryTest, HandlesSitJustOutsideTheCornersAndEdges)
{
    const platform::Rect crop(90, 80, 200, 120);
    // Corner frames are 20 x 20 and reach 3 points outside: the top left one starts at 90 - 3 = 87
    // and ends at 200 + 3 = 203. Edge frames are 42 long and 6 thick, centred on their edge: 140 -
    // 21 = 119 for the middle ones.
    const std::pair<RectAnchor, platform::Rect> handles[] = {
        {RectAnchor::topLeft, {87, 183, 20, 20}},      {RectAnchor::topRight, {273, 183, 20, 20}},
        {RectAnchor::bottomRight, {273, 77, 20, 20}},  {RectAnchor::bottomLeft, {87, 77, 20, 20}},
        {RectAnchor::middleLeft, {87, 119, 6, 42}},    {RectAnchor::middleRight, {287, 119, 6, 42}},
        {RectAnchor::topCenter, {169, 197, 42, 6}},    {RectAnchor::bottomCenter, {169, 77, 42, 6}},
    };
    for (const auto& [anchor, frame] : handles)
        EXPECT_EQ(CropGeometry::anchorFrame(crop, anchor), frame) << anchor.rawValue();

    EXPECT_EQ(CropGeometry::anchorAt(crop, {88, 199}), RectAnchor::topLeft);
    EXPECT_EQ(CropGeometry::anchorAt(crop, {170, 78}), RectAnchor::bottomCenter);
    EXPECT_FALSE(CropGeometry::anchorAt(crop, {190, 140})) << "inside, away from the handles: a move";
    // On a small rectangle the handles overlap: corners win, topLeft first.
    EXPECT_EQ(CropGeometry::anchorAt(platform::Rect(100, 100, 10, 10), {102, 108}), RectAnchor::topLeft);
}

TEST(CropGeometryTest, HandlesHideOnSmallRectanglesAndEdgesWithARatio)
{
    struct Case {
        double width, height;
        bool hasRatio;
        bool corner, center, middle;
    };
    // Corners need both sides above 40, the top and bottom handles a width above 80, the side
    // handles a height above 80. Each limit is tried at its exact value and just above it.
    const Case cases[] = {
        {200, 120, false, true, true, true},
        {80, 120, false, true, false, true},
        {81, 81, false, true, true, true},
        {120, 80, false, true, true, false},
        {40, 120, false, false, false, true},
        {41, 41, false, true, false, false},
        {200, 120, true, true, false, false},
    };
    for (const Case& c : cases) {
        const platform::Rect crop(0, 0, c.width, c.height);
        EXPECT_EQ(CropGeometry::showsAnchor(RectAnchor::bottomLeft, crop, c.hasRatio), c.corner) << c.width << "x" << c.height;
        EXPECT_EQ(CropGeometry::showsAnchor(RectAnchor::topCenter, crop, c.hasRatio), c.center) << c.width << "x" << c.height;
        EXPECT_EQ(CropGeometry::showsAnchor(RectAnchor::middleRight, crop, c.hasRatio), c.middle) << c.width << "x" << c.height;
    }
}

TEST(CropGeometryTest, DraggedRectanglesStayOnTheImageAndKeepTheRatio)
{
    // Without a ratio the overhang is cut off: the left side moves from 20 to 50 with the right
    // kept at 220, and the top comes down from 380 to 240.
    EXPECT_EQ(onImage().constrained(platform::Rect(20, 80, 200, 300), RectAnchor::topLeft), platform::Rect(50, 80, 170, 160));
    // With a ratio the sides opposite the dragged handle stay.
    EXPECT_EQ(onImage(1.0).constrained(platform::Rect(90, 80, 260, 100), RectAnchor::topRight), platform::Rect(90, 80, 100, 100));
    // A width of 230 at ratio 2 allows a height of 115. An edge handle names one fixed side; the
    // top at 200 and the right at 290 stay for both handles here.
    EXPECT_EQ(onImage(2.0).constrained(platform::Rect(60, 80, 230, 120), RectAnchor::middleLeft), platform::Rect(60, 85, 230, 115));
    EXPECT_EQ(onImage(2.0).constrained(platform::Rect(60, 80, 230, 120), RectAnchor::bottomCenter), platform::Rect(60, 85, 230, 115));

    // Clamping shifts a rectangle and keeps its size, unlike constraining, which cuts it.
    EXPECT_EQ(onImage().clamped(platform::Rect(20, 30, 100, 50)), platform::Rect(50, 40, 100, 50));
    EXPECT_EQ(onImage().clamped(platform::Rect(420, 220, 100, 50)), platform::Rect(350, 190, 100, 50));
    // The left side asks for +20 and the right side, at 530, for -80; together they take x from 30
    // to -30.
    EXPECT_EQ(onImage().clamped(platform::Rect(30, 40, 500, 100)), platform::Rect(-30, 40, 500, 100))
        << "wider than the image: both shifts, computed from the rectangle as given";
}

TEST(CropGeometryTest, NoRectangleGetsSmallerThanAPixelPerSide)
{
    const CropGeometry free = onImage();
    EXPECT_EQ(free.atLeastMinimum(platform::Rect(100, 80, 0, 50), RectAnchor::middleLeft), platform::Rect(99, 80, 1, 50))
        << "the dragged left side stops a pixel before the right one";
    EXPECT_EQ(free.atLeastMinimum(platform::Rect(100, 80, 0, 50), RectAnchor::middleRight), platform::Rect(100, 80, 1, 50));
    // The top at 80 is the fixed side, so the missing pixel is added below it.
    EXPECT_EQ(free.atLeastMinimum(platform::Rect(100, 80, 30, 0), RectAnchor::bottomCenter), platform::Rect(100, 79, 30, 1));
    // Growing to the left would give x 49, off the image, so the pixel is added on the right.
    EXPECT_EQ(free.atLeastMinimum(platform::Rect(50, 80, 0, 50), RectAnchor::middleLeft), platform::Rect(50, 80, 1, 50))
        << "at the image's edge it grows back onto the image";
    EXPECT_EQ(free.atLeastMinimum(platform::Rect(100, 80, 30, 40), RectAnchor::topLeft), platform::Rect(100, 80, 30, 40));

    const CropGeometry wide = onImage(2.0);
    // At ratio 2 a height of one pixel needs a width of two, so both sides meet the minimum.
    EXPECT_EQ(wide.minimumSize(), platform::Size(2, 1));
    // With no handle there is no fixed side, and the rectangle grows evenly around its centre
    // (100, 80).
    EXPECT_EQ(wide.atLeastMinimum(platform::Rect(100, 80, 0, 0), std::nullopt), platform::Rect(99, 79.5, 2, 1));
}

} // namespace
