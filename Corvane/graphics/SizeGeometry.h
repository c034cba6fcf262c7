#pragma once

#include "Corvane/graphics/IntSize.h"
#include "Platform/foundation/Point.h"
#include "Platform/foundation/Rect.h"
#include "Platform/foundation/Size.h"

#include <QtCore/QString>

#include <optional>

namespace corvane {

// Value operations on sizes in the y-up drawing space. Ratios are width over
// height; fitting and filling keep the size's own ratio. Divisions by a zero
// side follow floating-point rules (infinities, NaN).

platform::Size squareSize(double side);
// The rectangle at (0, 0) with this size.
platform::Rect rect(platform::Size size);
platform::Point point(platform::Size size);
// (height, width); `inversed` is the same.
platform::Size flipped(platform::Size size);
platform::Size inversed(platform::Size size);
// (width / 2, height / 2).
platform::Point center(platform::Size size);

double whRatio(platform::Size size);
double hwRatio(platform::Size size);
// The shorter / longer side; `max` gives height when either side is NaN.
double min(platform::Size size);
double max(platform::Size size);
double area(platform::Size size);
bool isEmpty(platform::Size size);
bool isPortrait(platform::Size size);
// A square is landscape.
bool isLandscape(platform::Size size);
// Each side within `tolerance` of the other's, both bounds included.
bool overlap(platform::Size size, platform::Size other, double tolerance);
// Each side equal to the other's after rounding to `places` decimals.
bool isSimilarTo(platform::Size size, platform::Size other, int places);
// "1920 x 1080", each side rounded half away from zero (saturating like
// `intValue` for sides beyond the 64-bit range, NaN reads 0).
QString roundIntDesc(platform::Size size);

// Copies with the given sides replaced, added to or multiplied by.
platform::Size with(platform::Size size, std::optional<double> width = std::nullopt,
                    std::optional<double> height = std::nullopt);
platform::Size adding(platform::Size size, std::optional<double> width = std::nullopt,
                      std::optional<double> height = std::nullopt);
platform::Size multiplying(platform::Size size, std::optional<double> width = std::nullopt,
                           std::optional<double> height = std::nullopt);

platform::Size abs(platform::Size size);
platform::Size floor(platform::Size size);
platform::Size ceil(platform::Size size);
platform::Size round(platform::Size size);
platform::Size round(platform::Size size, int places);
// Each side rounded through a 64-bit integer (saturating like `intValue`).
platform::Size roundInt(platform::Size size);
IntSize roundIntWidthHeight(platform::Size size);

platform::Size scalingToHeight(platform::Size size, double height);
platform::Size scalingToWidth(platform::Size size, double width);
// Keeps the ratio and makes the longer side `length` when it exceeds it; the
// result is then positive. A size within the limit comes back unchanged.
platform::Size clamping(platform::Size size, double length);
// Scales down (never up) to fit within `limit`; the limiting side takes the limit.
platform::Size clamping(platform::Size size, platform::Size limit);
// Squares of the shorter / longer side.
platform::Size innerSquare(platform::Size size);
platform::Size outerSquare(platform::Size size);

// The largest size of this ratio inside `target`.
platform::Size fitting(platform::Size size, platform::Size target);
// The smallest size of this ratio covering `target`.
platform::Size filling(platform::Size size, platform::Size target);
// The largest / smallest size of width-over-height `ratio` inside / covering this one.
platform::Size innerFittingSize(platform::Size size, double ratio);
platform::Size innerFillingSize(platform::Size size, double ratio);

// Placement in a rectangle: the size as above from the rectangle's size, then
// centred on the rectangle's stored origin and unsigned width and height.
platform::Rect fitting(platform::Size size, const platform::Rect& target);
platform::Rect filling(platform::Size size, const platform::Rect& target);
platform::Rect centered(platform::Size size, const platform::Rect& target);

} // namespace corvane
