#include "Corvane/graphics/PolygonGeometry.h"

#include "Corvane/graphics/Triangle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace corvane {

using platform::Point;

namespace {

// x first, with x values within 1e-5 ordered by y. The tolerance makes this
// order intransitive, which the standard sorts do not allow, hence the
// merge sort of our own: stable and safe for any comparison.
bool comesBefore(Point p, Point q)
{
    return p.x < q.x || (std::abs(p.x - q.x) <= 0.00001 && p.y < q.y);
}

void mergeSort(std::vector<Point>& points)
{
    std::vector<Point> buffer(points.size());
    for (std::size_t width = 1; width < points.size(); width *= 2) {
        for (std::size_t left = 0; left < points.size(); left += 2 * width) {
            const std::size_t middle = std::min(left + width, points.size());
            const std::size_t right = std::min(left + 2 * width, points.size());
            std::size_t i = left, j = middle, out = left;
            while (i < middle && j < right)
                buffer[out++] = comesBefore(points[j], points[i]) ? points[j++] : points[i++];
            while (i < middle)
                buffer[out++] = points[i++];
            while (j < right)
                buffer[out++] = points[j++];
        }
        points.swap(buffer);
    }
}

// Drops the chain's last points while they do not make a counter-clockwise
// turn towards `next`, keeping at least `keptCount` points.
void appendToChain(std::vector<Point>& chain, Point next, std::size_t keptCount)
{
    while (chain.size() >= keptCount + 2) {
        const Triangle turn{chain[chain.size() - 2], chain.back(), next};
        const Triangle::CollinearityState state = turn.collinearity(6);
        if (state != Triangle::CollinearityState::line && state != Triangle::CollinearityState::clockwiseTurn)
            break;
        chain.pop_back();
    }
    chain.push_back(next);
}

} // namespace

double polygonArea(const std::vector<Point>& points)
{
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& current = points[i];
        const Point& next = points[(i + 1) % points.size()];
        sum += current.x * next.y - next.x * current.y;
    }
    return std::abs(sum) * 0.5;
}

std::vector<Point> convexHull(std::vector<Point> points)
{
    return convexHullInPlace(points);
}

std::vector<Point> convexHullInPlace(std::vector<Point>& points)
{
    if (points.size() <= 1)
        return points;
    mergeSort(points);

    std::vector<Point> hull;
    for (const Point& point : points)
        appendToChain(hull, point, 0);
    hull.pop_back();
    const std::size_t lowerCount = hull.size();
    for (auto point = points.rbegin(); point != points.rend(); ++point)
        appendToChain(hull, *point, lowerCount);
    hull.pop_back();

    points = hull;
    return hull;
}

} // namespace corvane
