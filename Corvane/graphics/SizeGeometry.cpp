/*
 * Computes new sizes, points and rectangles from sizes passed by value, with no shared state.
 * Fitting and filling reduce to one ratio comparison against the target, and the rectangle forms
 * then centre that result. Per-side comparisons and roundings go to the scalar overloads.
 */
#include "Corvane/graphics/SizeGeometry.h"

#include "Corvane/foundation/text/RealNumber.h"
#include "Corvane/graphics/PointGeometry.h"

#include <cmath>

namespace corvane {

using platform::Point;
using platform::Rect;
using platform::Size;

Size squareSize(double side) { return {side, side}; }
Rect rect(Size size) { return {Point::zero(), size}; }
Point point(Size size) { return {size.width, size.height}; }
Size flipped(Size size) { return {size.height, size.width}; }
Size inversed(Size size) { return flipped(size); }
Point center(Size size) { return {size.width / 2, size.height / 2}; }

double whRatio(Size size) { return size.width / size.height; }
double hwRatio(Size size) { return size.height / size.width; }

double min(Size size) { return min(point(size)); }
double max(Size size) { return max(point(size)); }

double area(Size size) { return size.width * size.height; }
// Only an exact zero counts; a negative side does not make a size empty.
bool isEmpty(Size size) { return size.width == 0 || size.height == 0; }
// With a NaN side both this and `isLandscape` are false.
bool isPortrait(Size size) { return size.width < size.height; }
bool isLandscape(Size size) { return size.height <= size.width; }

bool overlap(Size size, Size other, double tolerance)
{
    return overlap(size.width, other.width, tolerance) && overlap(size.height, other.height, tolerance);
}

bool isSimilarTo(Size size, Size other, int places)
{
    return isSimilarTo(size.width, other.width, places) && isSimilarTo(size.height, other.height, places);
}

QString roundIntDesc(Size size)
{
    return QString::number(roundInt(size.width)) + QStringLiteral(" x ") + QString::number(roundInt(size.height));
}

Size with(Size size, std::optional<double> width, std::optional<double> height)
{
    return {width.value_or(size.width), height.value_or(size.height)};
}

Size adding(Size size, std::optional<double> width, std::optional<double> height)
{
    // A side not given adds 0 and so stays as it is; `multiplying` uses 1 for the same reason.
    return {size.width + width.value_or(0), size.height + height.value_or(0)};
}

Size multiplying(Size size, std::optional<double> width, std::optional<double> height)
{
    return {size.width * width.value_or(1), size.height * height.value_or(1)};
}

Size abs(Size size) { return {std::abs(size.width), std::abs(size.height)}; }
Size floor(Size size) { return {std::floor(size.width), std::floor(size.height)}; }
Size ceil(Size size) { return {std::ceil(size.width), std::ceil(size.height)}; }
// Halves go away from zero, 2.5 to 3 and -2.5 to -3; infinities and NaN pass through, unlike in
// `roundInt`.
Size round(Size size) { return {std::round(size.width), std::round(size.height)}; }
Size round(Size size, int places) { return {round(size.width, places), round(size.height, places)}; }

Size roundInt(Size size)
{
    return {static_cast<double>(roundInt(size.width)), static_cast<double>(roundInt(size.height))};
}

IntSize roundIntWidthHeight(Size size)
{
    return {roundInt(size.width), roundInt(size.height)};
}

// 1920 x 1080 scaled to height 540 gives width 540 * 1.777... = 960.
Size scalingToHeight(Size size, double height) { return {height * whRatio(size), height}; }
Size scalingToWidth(Size size, double width) { return {width, width / whRatio(size)}; }

Size clamping(Size size, double length)
{
    // Magnitudes are compared, so a negative side can exceed the limit too: (-400, 300) with
    // length 200 gives (200, 150).
    const double width = std::abs(size.width);
    const double height = std::abs(size.height);
    if (width <= length && height <= length)
        return size;
    if (height < width)
        return {length, length * height / width};
    // Equal sides also end here, and both become `length`.
    return {length * width / height, length};
}

Size clamping(Size size, Size limit)
{
    // The smaller factor belongs to the limiting side: 400 x 300 within 200 x 200 has factors 0.5
    // and 0.667, giving 200 x 150. With a positive limit, a side of 0 has an infinite factor and
    // never limits.
    const double widthFactor = limit.width / size.width;
    const double heightFactor = limit.height / size.height;
    if (widthFactor >= 1 && heightFactor >= 1)
        return size;
    if (heightFactor >= widthFactor)
        return {limit.width, size.height * widthFactor};
    return {size.width * heightFactor, limit.height};
}

Size innerSquare(Size size) { return squareSize(min(size)); }
Size outerSquare(Size size) { return squareSize(max(size)); }

// The arguments swap roles: `target` is the box and `size` gives only its ratio. Small sizes
// therefore grow, unlike in `clamping`: 4 x 3 in 200 x 200 becomes 200 x 150.
Size fitting(Size size, Size target) { return innerFittingSize(target, whRatio(size)); }
Size filling(Size size, Size target) { return innerFillingSize(target, whRatio(size)); }

Size innerFittingSize(Size size, double ratio)
{
    // A box wider than the ratio is bound by its height: 1920 x 1080 at ratio 1 fits 1080 x 1080,
    // while filling takes the width and gives 1920 x 1920.
    if (whRatio(size) >= ratio)
        return {ratio * size.height, size.height};
    return {size.width, size.width / ratio};
}

Size innerFillingSize(Size size, double ratio)
{
    if (whRatio(size) >= ratio)
        return {size.width, size.width / ratio};
    return {ratio * size.height, size.height};
}

Rect fitting(Size size, const Rect& target)
{
    return centered(fitting(size, target.size), target);
}

Rect filling(Size size, const Rect& target)
{
    return centered(filling(size, target.size), target);
}

Rect centered(Size size, const Rect& target)
{
    // Half the leftover goes on each side. It is negative for a larger size, which then overhangs
    // equally: width 160 on a target from 10 to 110 starts at -20.
    return {target.origin.x + (target.width() - size.width) * 0.5,
            target.origin.y + (target.height() - size.height) * 0.5, size.width, size.height};
}

} // namespace corvane
