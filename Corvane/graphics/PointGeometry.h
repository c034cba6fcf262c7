#pragma once

#include "Platform/foundation/Point.h"
#include "Platform/foundation/Size.h"

#include <optional>

namespace corvane {

// Value operations on points in the y-up drawing space; a point is also the
// vector from the origin to it.

platform::Point squarePoint(double value);
platform::Size size(platform::Point point);
// (y, x).
platform::Point inversed(platform::Point point);
// The point unchanged (no caller relies on anything else).
platform::Point inverted(platform::Point point);
// (x / 2, y / 2).
platform::Point middle(platform::Point point);

double xyRatio(platform::Point point);
double yxRatio(platform::Point point);
// The smaller / larger coordinate; `max` gives y when either is NaN.
double min(platform::Point point);
double max(platform::Point point);
double length(platform::Point point);
double distance(platform::Point point, platform::Point other);
double dotMult(platform::Point point, platform::Point other);
// Each coordinate within `tolerance` of the other's, both bounds included.
bool overlap(platform::Point point, platform::Point other, double tolerance);
// Each coordinate equal to the other's after rounding to `places` decimals.
bool isSimilarTo(platform::Point point, platform::Point other, int places);

platform::Point with(platform::Point point, std::optional<double> x = std::nullopt,
                     std::optional<double> y = std::nullopt);
platform::Point adding(platform::Point point, std::optional<double> x = std::nullopt,
                       std::optional<double> y = std::nullopt);
// The vector scaled to `length`; the zero vector comes back unchanged.
platform::Point unitScale(platform::Point point, double length);

platform::Point abs(platform::Point point);
platform::Point floor(platform::Point point);
platform::Point ceil(platform::Point point);
platform::Point round(platform::Point point);
platform::Point round(platform::Point point, int places);

} // namespace corvane
