#pragma once

#include "Corvane/graphics/IntSize.h"
#include "Corvane/graphics/RectAnchor.h"
#include "Platform/foundation/AffineTransform.h"
#include "Platform/foundation/EdgeInsets.h"
#include "Platform/foundation/Point.h"
#include "Platform/foundation/Rect.h"
#include "Platform/foundation/Size.h"

#include <optional>

namespace corvane {

// Value operations on rectangles in the y-up drawing space: top is maxY,
// bottom is minY, so a bottom inset or edge moves the origin up.
//
// Unless noted, an operation reads the stored origin and size. Where noted
// "unsigned", it reads the width and height without sign and the edges of the
// standardized rectangle; both agree for the non-negative sizes that `move`
// leaves behind.

// Construction.
platform::Rect rect(double width, double height);
platform::Rect squareRect(double side);
// The rectangle spanned by two opposite corners.
platform::Rect rectSpanning(platform::Point corner1, platform::Point corner2);
platform::Rect rectCentered(platform::Point center, platform::Size size);
platform::Rect squareCentered(platform::Point center, double side);
platform::Rect rectWithEdges(double left, double right, double bottom, double top);

// Named points (unsigned).
double x(const platform::Rect& rect);
double y(const platform::Rect& rect);
platform::Point center(const platform::Rect& rect);
platform::Point topLeft(const platform::Rect& rect);
platform::Point topRight(const platform::Rect& rect);
platform::Point bottomRight(const platform::Rect& rect);
platform::Point bottomLeft(const platform::Rect& rect);
platform::Point middleLeft(const platform::Rect& rect);
platform::Point middleRight(const platform::Rect& rect);
platform::Point topCenter(const platform::Rect& rect);
platform::Point bottomCenter(const platform::Rect& rect);

double area(const platform::Rect& rect);
// Width over height and the like; the ratios involving width or height are unsigned.
double whRatio(const platform::Rect& rect);
double hwRatio(const platform::Rect& rect);
double xyRatio(const platform::Rect& rect);
double yxRatio(const platform::Rect& rect);
double xwRatio(const platform::Rect& rect);
double wxRatio(const platform::Rect& rect);
double yhRatio(const platform::Rect& rect);
double hyRatio(const platform::Rect& rect);
// Squares of the shorter / longer side centred on the rectangle.
platform::Rect innerSquare(const platform::Rect& rect);
platform::Rect outerSquare(const platform::Rect& rect);

// Anchors.
platform::Point point(const platform::Rect& rect, RectAnchor anchor);
// A rectangle of `size` / a square of `edgeSize` centred on the anchor's point.
platform::Rect rect(const platform::Rect& rect, RectAnchor anchor, platform::Size size);
platform::Rect square(const platform::Rect& rect, RectAnchor anchor, double edgeSize);
// Drags the anchor's sides to `target` (the other sides stay). A drag across
// the opposite side leaves a positive size and mirrors the anchor; the anchor
// now under the point is returned, so a continued drag uses it.
RectAnchor move(platform::Rect& rect, RectAnchor anchor, platform::Point target);

// Copies with changes. An absent w or h takes the unsigned width or height.
platform::Rect with(const platform::Rect& rect, std::optional<double> x, std::optional<double> y = std::nullopt,
                    std::optional<double> w = std::nullopt, std::optional<double> h = std::nullopt);
platform::Rect with(const platform::Rect& rect, std::optional<platform::Point> origin,
                    std::optional<platform::Size> size = std::nullopt);
// Width replaced keeping the left edge / right edge / horizontal centre.
platform::Rect withLw(const platform::Rect& rect, double width);
platform::Rect withRw(const platform::Rect& rect, double width);
platform::Rect withCw(const platform::Rect& rect, double width);
// Height replaced keeping the bottom edge / top edge / vertical centre.
platform::Rect withBh(const platform::Rect& rect, double height);
platform::Rect withTh(const platform::Rect& rect, double height);
platform::Rect withCh(const platform::Rect& rect, double height);
platform::Rect adding(const platform::Rect& rect, std::optional<double> x, std::optional<double> y = std::nullopt,
                      std::optional<double> w = std::nullopt, std::optional<double> h = std::nullopt);
platform::Rect adding(const platform::Rect& rect, std::optional<platform::Point> origin,
                      std::optional<platform::Size> size = std::nullopt);
// Moves the left / bottom / both near edges, keeping the far edges.
platform::Rect shiftingX(const platform::Rect& rect, double dx);
platform::Rect shiftingY(const platform::Rect& rect, double dy);
platform::Rect shifting(const platform::Rect& rect, platform::Point delta);
void moveBy(platform::Rect& rect, platform::Point delta);
// Per axis: a point before the origin moves the near edge out to it; a point
// after it sets the far edge there (which shrinks the rectangle when the point
// lies inside).
void expand(platform::Rect& rect, platform::Point target);

// Insets, as Rect::insetBy: a null rectangle when a side would go negative.
void shrinkBy(platform::Rect& rect, double delta);
platform::Rect shrunkBy(const platform::Rect& rect, double delta);
void shrinkBy(platform::Rect& rect, double dx, double dy);
platform::Rect shrunkBy(const platform::Rect& rect, double dx, double dy);
// Shrinks by the fraction `percent` of the size (0.1 is ten percent), centred.
void shrinkByPercent(platform::Rect& rect, double percent);
platform::Rect shrunkByPercent(const platform::Rect& rect, double percent);
void apply(platform::Rect& rect, const platform::EdgeInsets& insets);
// The bounding box of the transformed rectangle.
void apply(platform::Rect& rect, const platform::AffineTransform& transform);

// Scaling scales the origin too.
void scaleBy(platform::Rect& rect, double scale);
platform::Rect scaledBy(const platform::Rect& rect, double scale);
void scaleBy(platform::Rect& rect, double sx, double sy);
platform::Rect scaledBy(const platform::Rect& rect, double sx, double sy);
void scaleBy(platform::Rect& rect, platform::Point scale);
platform::Rect scaledBy(const platform::Rect& rect, platform::Point scale);

platform::Rect round(const platform::Rect& rect);
platform::Rect ceil(const platform::Rect& rect);
platform::Rect floor(const platform::Rect& rect);
// The unsigned width and height rounded (saturating like `intValue`).
IntSize roundIntWidthHeight(const platform::Rect& rect);

// Placement in `target`: the same size / the largest of this ratio inside /
// the smallest of this ratio covering, centred on the target.
void centerIn(platform::Rect& rect, const platform::Rect& target);
platform::Rect centered(const platform::Rect& rect, const platform::Rect& target);
void fitIn(platform::Rect& rect, const platform::Rect& target);
platform::Rect fitting(const platform::Rect& rect, const platform::Rect& target);
void fill(platform::Rect& rect, const platform::Rect& target);
platform::Rect filling(const platform::Rect& rect, const platform::Rect& target);
// The largest / smallest rectangle of width-over-height `ratio` inside /
// covering this one, centred on it.
platform::Rect innerFittingRect(const platform::Rect& rect, double ratio);
platform::Rect innerFillingRect(const platform::Rect& rect, double ratio);

// Each stored component within `tolerance` of the other's, both bounds included.
bool overlap(const platform::Rect& rect, const platform::Rect& other, double tolerance);
// Each stored component equal to the other's after rounding to `places` decimals.
bool isSimilarTo(const platform::Rect& rect, const platform::Rect& other, int places);
// The point clamped into the rectangle.
platform::Point minMax(const platform::Rect& rect, platform::Point point);

} // namespace corvane
