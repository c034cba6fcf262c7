/*
 * Computes rectangle geometry on normalised edges: the operations read minX() to maxY() or
 * standardized(), so a rectangle with a negative size gives the same result as its unflipped twin.
 * The null rectangle is tested first, because arithmetic on its infinite origin would give
 * meaningless sizes. Insets, offsets, intersections and transforms pass null on, while a union
 * ignores it and returns the other operand.
 */
#include "Platform/foundation/Rect.h"

#include "Platform/foundation/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double huge = std::numeric_limits<double>::max();
} // namespace

Rect Rect::null()
{
    return {infinity, infinity, 0, 0};
}

Rect Rect::infinite()
{
    // Finite values keep the edges computable: maxX() is huge / 2, whereas an origin of minus
    // infinity plus an infinite width would be NaN.
    return {-huge / 2, -huge / 2, huge, huge};
}

double Rect::minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }
double Rect::maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }
// Needs no sign test: origin 10 with width -4 gives 8, halfway between the edges 6 and 10.
double Rect::midX() const { return origin.x + size.width / 2; }
double Rect::minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }
double Rect::maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }
double Rect::midY() const { return origin.y + size.height / 2; }
double Rect::width() const { return std::abs(size.width); }
double Rect::height() const { return std::abs(size.height); }

bool Rect::isNull() const
{
    // One coordinate at plus infinity is enough, and the size is not looked at; minus infinity
    // does not count.
    return (std::isinf(origin.x) && origin.x > 0) || (std::isinf(origin.y) && origin.y > 0);
}

bool Rect::isEmpty() const
{
    return isNull() || size.width == 0 || size.height == 0;
}

bool Rect::isInfinite() const
{
    return *this == infinite();
}

Rect Rect::standardized() const
{
    if (isNull())
        return null();
    return {minX(), minY(), width(), height()};
}

Rect Rect::integral() const
{
    if (isNull())
        return null();
    const double x0 = std::floor(minX());
    const double y0 = std::floor(minY());
    // The size is measured from the rounded origin: x 1.5 with width 2 spans 1.5 to 3.5 and
    // becomes 1 to 4, width 3.
    return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

Rect Rect::insetBy(double dx, double dy) const
{
    if (isNull())
        return null();
    const Rect result{minX() + dx, minY() + dy, width() - 2 * dx, height() - 2 * dy};
    // An inset of exactly half the width leaves a zero width, which is kept; only going past the
    // middle gives null.
    return result.size.width < 0 || result.size.height < 0 ? null() : result;
}

Rect Rect::offsetBy(double dx, double dy) const
{
    if (isNull())
        return null();
    const Rect s = standardized();
    return {s.origin.x + dx, s.origin.y + dy, s.size.width, s.size.height};
}

Rect Rect::united(const Rect& other) const
{
    if (isNull())
        return other.standardized();
    if (other.isNull())
        return standardized();
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    return {x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0};
}

Rect Rect::intersection(const Rect& other) const
{
    if (isNull() || other.isNull())
        return null();
    const double x0 = std::max(minX(), other.minX());
    const double y0 = std::max(minY(), other.minY());
    const double x1 = std::min(maxX(), other.maxX());
    const double y1 = std::min(maxY(), other.maxY());
    // The strict comparison lets rectangles that merely touch share a result of zero width or
    // height instead of null.
    if (x1 < x0 || y1 < y0)
        return null();
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Rect::intersects(const Rect& other) const
{
    const Rect common = intersection(other);
    return !common.isNull() && !(common.size.width == 0 && common.size.height == 0 && (isEmpty() || other.isEmpty()));
}

bool Rect::contains(Point point) const
{
    // The minimum edges belong to the rectangle and the maximum edges do not, so two adjoining
    // rectangles never both contain a point on their common edge.
    return !isNull() && point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::contains(const Rect& other) const
{
    // The other rectangle lies inside when joining it adds nothing, so shared maximum edges count
    // here, unlike for a point.
    return !isNull() && !other.isNull() && united(other).equalTo(*this);
}

Rect Rect::applying(const AffineTransform& transform) const
{
    if (isNull())
        return null();
    const Point corners[] = {
        transform.apply(Point{minX(), minY()}), transform.apply(Point{maxX(), minY()}),
        transform.apply(Point{minX(), maxY()}), transform.apply(Point{maxX(), maxY()}),
    };
    // Reversed infinities let the first corner set all four bounds. The result is the upright box
    // around the corners, so a unit square turned by 45 degrees gives sides of about 1.41.
    double x0 = infinity, y0 = infinity, x1 = -infinity, y1 = -infinity;
    for (const auto& corner : corners) {
        x0 = std::min(x0, corner.x);
        y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x);
        y1 = std::max(y1, corner.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Rect::equalTo(const Rect& other) const
{
    if (isNull() || other.isNull())
        return isNull() && other.isNull();
    return standardized() == other.standardized();
}

} // namespace platform
