#pragma once

#include "Platform/foundation/Point.h"

#include <vector>

namespace corvane {

// The area enclosed by the points taken in order, the last joined to the
// first (shoelace formula): the same for either winding, 0 for no points.
double polygonArea(const std::vector<platform::Point>& points);

// The convex hull by monotone chain, counter-clockwise (y up) from the
// leftmost-lowest point. Points on an edge are dropped; x values within 1e-5
// count as equal when ordering, and turns are judged at 6 decimals.
std::vector<platform::Point> convexHull(std::vector<platform::Point> points);
// Sorts the points as the hull does and replaces them with their hull,
// which is also returned.
std::vector<platform::Point> convexHullInPlace(std::vector<platform::Point>& points);

} // namespace corvane
