/*
 * Builds, measures, reshapes, places and compares rectangles stored as an origin and a size, in a
 * space where y grows upward. The void functions and `move` write to their argument, often by
 * assigning the result of a value-returning twin; the others leave it alone. Reading origin.x or
 * size.width takes the stored number with its sign, while width(), minX() and maxX() give the
 * unsigned reading, so swapping one for the other changes results for negative sizes.
 */
#include "Corvane/graphics/RectGeometry.h"

#include "Corvane/foundation/text/RealNumber.h"
#include "Corvane/graphics/SizeGeometry.h"

#include <algorithm>
#include <cmath>

namespace corvane {

using platform::Point;
using platform::Rect;
using platform::Size;

Rect rect(double width, double height) { return {0, 0, width, height}; }
Rect squareRect(double side) { return {0, 0, side, side}; }

Rect rectSpanning(Point corner1, Point corner2)
{
    // The smaller coordinate and the absolute difference make corner order irrelevant: (5, 1) and
    // (2, 4) give origin (2, 1) and size 3 by 3.
    return {std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y), std::abs(corner2.x - corner1.x),
            std::abs(corner2.y - corner1.y)};
}

Rect rectCentered(Point center, Size size)
{
    return {center.x - size.width / 2, center.y - size.height / 2, size.width, size.height};
}

Rect squareCentered(Point center, double side) { return rectCentered(center, squareSize(side)); }

Rect rectWithEdges(double left, double right, double bottom, double top)
{
    // Reversed edges are not sorted as in rectSpanning: left 10 and right 2 give a width of -8.
    return {left, bottom, right - left, top - bottom};
}

double x(const Rect& rect) { return rect.origin.x; }
double y(const Rect& rect) { return rect.origin.y; }
Point center(const Rect& rect) { return {rect.midX(), rect.midY()}; }
Point topLeft(const Rect& rect) { return {rect.minX(), rect.maxY()}; }
Point topRight(const Rect& rect) { return {rect.maxX(), rect.maxY()}; }
Point bottomRight(const Rect& rect) { return {rect.maxX(), rect.minY()}; }
Point bottomLeft(const Rect& rect) { return {rect.minX(), rect.minY()}; }
Point middleLeft(const Rect& rect) { return {rect.minX(), rect.midY()}; }
Point middleRight(const Rect& rect) { return {rect.maxX(), rect.midY()}; }
Point topCenter(const Rect& rect) { return {rect.midX(), rect.maxY()}; }
Point bottomCenter(const Rect& rect) { return {rect.midX(), rect.minY()}; }

double area(const Rect& rect) { return rect.size.width * rect.size.height; }
// None of these ratios checks its divisor: a zero divisor gives an infinity, or NaN when both
// values are zero.
double whRatio(const Rect& rect) { return rect.width() / rect.height(); }
double hwRatio(const Rect& rect) { return rect.height() / rect.width(); }
double xyRatio(const Rect& rect) { return rect.origin.x / rect.origin.y; }
double yxRatio(const Rect& rect) { return rect.origin.y / rect.origin.x; }
double xwRatio(const Rect& rect) { return rect.origin.x / rect.width(); }
double wxRatio(const Rect& rect) { return rect.width() / rect.origin.x; }
double yhRatio(const Rect& rect) { return rect.origin.y / rect.height(); }
double hyRatio(const Rect& rect) { return rect.height() / rect.origin.y; }

Rect innerSquare(const Rect& rect)
{
    const double width = rect.width();
    const double height = rect.height();
    // Half the surplus of the longer side goes before the square: 10 by 4 at (0, 0) gives side 4
    // at (3, 0).
    if (height < width)
        return {rect.origin.x + (width - height) * 0.5, rect.origin.y, height, height};
    return {rect.origin.x, rect.origin.y + (height - width) * 0.5, width, width};
}

Rect outerSquare(const Rect& rect)
{
    const double width = rect.width();
    const double height = rect.height();
    // Here the halved difference is negative and moves the origin outward: 4 by 10 at (0, 0) gives
    // side 10 at (-3, 0).
    if (width < height)
        return {rect.origin.x + (width - height) * 0.5, rect.origin.y, height, height};
    return {rect.origin.x, rect.origin.y + (height - width) * 0.5, width, width};
}

Point point(const Rect& rect, RectAnchor anchor)
{
    switch (anchor) {
    case RectAnchor::topLeft: return topLeft(rect);
    case RectAnchor::topRight: return topRight(rect);
    case RectAnchor::bottomRight: return bottomRight(rect);
    case RectAnchor::bottomLeft: return bottomLeft(rect);
    case RectAnchor::middleLeft: return middleLeft(rect);
    case RectAnchor::topCenter: return topCenter(rect);
    case RectAnchor::middleRight: return middleRight(rect);
    case RectAnchor::bottomCenter: return bottomCenter(rect);
    }
    // An anchor matched by no case above lands on the centre.
    return center(rect);
}

Rect rect(const Rect& rect, RectAnchor anchor, Size size)
{
    return rectCentered(point(rect, anchor), size);
}

Rect square(const Rect& rect, RectAnchor anchor, double edgeSize)
{
    return squareCentered(point(rect, anchor), edgeSize);
}

RectAnchor move(Rect& rect, RectAnchor anchor, Point target)
{
    const bool movesLeft = anchor.isLeft();
    const bool movesRight = anchor.isRight();
    const bool movesBottom = anchor.isBottom();
    const bool movesTop = anchor.isTop();
    if (movesLeft) {
        // The width must be computed before the origin changes, because maxX() depends on the
        // origin; this is what holds the right edge still. With x 10 and width 20, a drag to 35
        // gives width -5 and x 35.
        rect.size.width = rect.maxX() - target.x;
        rect.origin.x = target.x;
    }
    if (movesRight)
        rect.size.width = target.x - rect.origin.x;
    if (movesBottom) {
        rect.size.height = rect.maxY() - target.y;
        rect.origin.y = target.y;
    }
    if (movesTop)
        rect.size.height = target.y - rect.origin.y;

    RectAnchor result = anchor;
    // A drag past the opposite side has left a negative size. It is added to the origin to find
    // the lower edge, which must happen before the sign is dropped.
    if (rect.size.height < 0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
        result.flipVertical();
    }
    // In the example of x 35 and width -5, this gives x 30 and width 5, and the anchor is flipped.
    if (rect.size.width < 0) {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
        result.flipHorizontal();
    }
    return result;
}

Rect with(const Rect& rect, std::optional<double> x, std::optional<double> y, std::optional<double> w,
          std::optional<double> h)
{
    return {x.value_or(rect.origin.x), y.value_or(rect.origin.y), w.value_or(rect.width()),
            h.value_or(rect.height())};
}

Rect with(const Rect& rect, std::optional<Point> origin, std::optional<Size> size)
{
    // An absent size keeps the stored one with its sign, unlike the overload above.
    return {origin.value_or(rect.origin), size.value_or(rect.size)};
}

Rect withLw(const Rect& rect, double width)
{
    return {rect.origin.x, rect.origin.y, width, rect.height()};
}

Rect withRw(const Rect& rect, double width)
{
    // The new origin is the right edge less the new width: x 10, width 20 and a new width of 5
    // give x 25.
    return {rect.origin.x + rect.size.width - width, rect.origin.y, width, rect.size.height};
}

Rect withCw(const Rect& rect, double width)
{
    return {rect.origin.x + (rect.width() - width) * 0.5, rect.origin.y, width, rect.size.height};
}

Rect withBh(const Rect& rect, double height)
{
    return {rect.origin.x, rect.origin.y, rect.width(), height};
}

Rect withTh(const Rect& rect, double height)
{
    // The top is the far edge in y, so the origin must absorb the change in height to hold it.
    return {rect.origin.x, rect.origin.y + rect.size.height - height, rect.size.width, height};
}

Rect withCh(const Rect& rect, double height)
{
    return {rect.origin.x, rect.origin.y + (rect.height() - height) * 0.5, rect.size.width, height};
}

Rect adding(const Rect& rect, std::optional<double> x, std::optional<double> y, std::optional<double> w,
            std::optional<double> h)
{
    // An origin change is not taken out of the size, so the far edges move too, unlike in
    // shiftingX.
    return {rect.origin.x + x.value_or(0), rect.origin.y + y.value_or(0), rect.size.width + w.value_or(0),
            rect.size.height + h.value_or(0)};
}

Rect adding(const Rect& rect, std::optional<Point> origin, std::optional<Size> size)
{
    return {rect.origin + origin.value_or(Point::zero()), rect.size + size.value_or(Size::zero())};
}

Rect shiftingX(const Rect& rect, double dx)
{
    // Moving x 0 and width 10 by 3 gives x 3 and width 7; a dx above the width gives a negative
    // width.
    return {rect.origin.x + dx, rect.origin.y, rect.size.width - dx, rect.size.height};
}

Rect shiftingY(const Rect& rect, double dy)
{
    return {rect.origin.x, rect.origin.y + dy, rect.size.width, rect.size.height - dy};
}

Rect shifting(const Rect& rect, Point delta)
{
    return {rect.origin + delta, {rect.size.width - delta.x, rect.size.height - delta.y}};
}

void moveBy(Rect& rect, Point delta)
{
    rect.origin += delta;
}

void expand(Rect& rect, Point target)
{
    // A target equal to the origin leaves the axis alone. With x 10 and width 20, target 5 gives x
    // 5 and width 25, and target 40 gives width 30. As in `move`, maxX() is read before the origin
    // changes.
    if (rect.origin.x > target.x) {
        rect.size.width = rect.maxX() - target.x;
        rect.origin.x = target.x;
    } else if (rect.origin.x < target.x) {
        rect.size.width = target.x - rect.origin.x;
    }
    if (rect.origin.y > target.y) {
        rect.size.height = rect.maxY() - target.y;
        rect.origin.y = target.y;
    } else if (rect.origin.y < target.y) {
        rect.size.height = target.y - rect.origin.y;
    }
}

void shrinkBy(Rect& rect, double delta) { rect = shrunkBy(rect, delta); }
Rect shrunkBy(const Rect& rect, double delta) { return rect.insetBy(delta, delta); }
void shrinkBy(Rect& rect, double dx, double dy) { rect = shrunkBy(rect, dx, dy); }
Rect shrunkBy(const Rect& rect, double dx, double dy) { return rect.insetBy(dx, dy); }
void shrinkByPercent(Rect& rect, double percent) { rect = shrunkByPercent(rect, percent); }

Rect shrunkByPercent(const Rect& rect, double percent)
{
    // Each side loses half the fraction: width 200 at 0.1 loses 10 on the left and 10 on the
    // right.
    return rect.insetBy(percent * 0.5 * rect.size.width, percent * 0.5 * rect.size.height);
}

void apply(Rect& rect, const platform::EdgeInsets& insets)
{
    // Only the left and bottom insets move the origin; right and top just reduce the size. The
    // size is not limited here, so insets larger than the rectangle leave it negative.
    rect.origin.x += insets.left;
    rect.origin.y += insets.bottom;
    rect.size.width -= insets.left + insets.right;
    rect.size.height -= insets.bottom + insets.top;
}

void apply(Rect& rect, const platform::AffineTransform& transform)
{
    rect = rect.applying(transform);
}

void scaleBy(Rect& rect, double scale) { rect = scaledBy(rect, scale); }
Rect scaledBy(const Rect& rect, double scale) { return scaledBy(rect, scale, scale); }
void scaleBy(Rect& rect, double sx, double sy) { rect = scaledBy(rect, sx, sy); }

Rect scaledBy(const Rect& rect, double sx, double sy)
{
    return {rect.origin.x * sx, rect.origin.y * sy, rect.size.width * sx, rect.size.height * sy};
}

void scaleBy(Rect& rect, Point scale) { rect = scaledBy(rect, scale); }
Rect scaledBy(const Rect& rect, Point scale) { return scaledBy(rect, scale.x, scale.y); }

Rect round(const Rect& rect)
{
    // The four values are rounded separately, so the far edge can differ from its own rounding: x
    // 0.4 and width 1.4 give a far edge of 1, while 1.8 rounds to 2.
    return {std::round(rect.origin.x), std::round(rect.origin.y), std::round(rect.size.width),
            std::round(rect.size.height)};
}

Rect ceil(const Rect& rect)
{
    return {std::ceil(rect.origin.x), std::ceil(rect.origin.y), std::ceil(rect.size.width),
            std::ceil(rect.size.height)};
}

Rect floor(const Rect& rect)
{
    return {std::floor(rect.origin.x), std::floor(rect.origin.y), std::floor(rect.size.width),
            std::floor(rect.size.height)};
}

IntSize roundIntWidthHeight(const Rect& rect)
{
    return {roundInt(rect.width()), roundInt(rect.height())};
}

void centerIn(Rect& rect, const Rect& target) { rect = centered(rect, target); }
// Only the size of `rect` is passed on, so its own origin has no effect; fitting and filling do
// the same.
Rect centered(const Rect& rect, const Rect& target) { return centered(rect.size, target); }
void fitIn(Rect& rect, const Rect& target) { rect = fitting(rect, target); }
Rect fitting(const Rect& rect, const Rect& target) { return fitting(rect.size, target); }
void fill(Rect& rect, const Rect& target) { rect = filling(rect, target); }
Rect filling(const Rect& rect, const Rect& target) { return filling(rect.size, target); }

// Both read the rectangle as standardised: its width and height without sign.
Rect innerFittingRect(const Rect& rect, double ratio)
{
    const Rect standard = rect.standardized();
    return centered(innerFittingSize(standard.size, ratio), standard);
}

Rect innerFillingRect(const Rect& rect, double ratio)
{
    const Rect standard = rect.standardized();
    // A covering size can exceed the rectangle, which puts the origin outside it: 100 by 50 at (0,
    // 0) with ratio 1 gives 100 by 100 at (0, -25).
    return centered(innerFillingSize(standard.size, ratio), standard);
}

bool overlap(const Rect& rect, const Rect& other, double tolerance)
{
    // This compares components and is no intersection test: crossing rectangles of clearly
    // different sizes fail.
    return overlap(rect.origin.x, other.origin.x, tolerance) && overlap(rect.origin.y, other.origin.y, tolerance)
        && overlap(rect.size.width, other.size.width, tolerance)
        && overlap(rect.size.height, other.size.height, tolerance);
}

bool isSimilarTo(const Rect& rect, const Rect& other, int places)
{
    return isSimilarTo(rect.origin.x, other.origin.x, places) && isSimilarTo(rect.origin.y, other.origin.y, places)
        && isSimilarTo(rect.size.width, other.size.width, places)
        && isSimilarTo(rect.size.height, other.size.height, places);
}

Point minMax(const Rect& rect, Point point)
{
    // With x edges at 0 and 10, 12 becomes 10, -3 becomes 0 and 4 stays.
    return {std::min(std::max(point.x, rect.minX()), rect.maxX()),
            std::min(std::max(point.y, rect.minY()), rect.maxY())};
}

} // namespace corvane
