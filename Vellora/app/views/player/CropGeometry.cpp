/*
 * Maps a crop between fractions of the image and view coordinates, and corrects rectangles that a
 * drag has made too large, too small or misplaced. In a handle drag constrained runs first,
 * cutting to the image and refitting to the ratio; atLeastMinimum then grows the result and ends
 * with clamped. A move of the whole rectangle needs clamped alone, because its size stays the
 * same. Nothing is remembered between calls: results depend on the arguments and the three fields.
 */
#include "Vellora/app/views/player/CropGeometry.h"

#include "Corvane/foundation/text/RealNumber.h"
#include "Corvane/graphics/RectGeometry.h"

#include <algorithm>
#include <cmath>

namespace vellora {

using corvane::RectAnchor;

std::optional<platform::Rect> CropGeometry::displayedRect(const std::optional<platform::Rect>& region) const
{
    if (!region)
        return std::nullopt;
    const platform::Rect& unit = *region;
    // With the image at (50, 0) and 800 by 600, the region (0.25, 0.5, 0.5, 0.25) becomes x 250, y
    // 300, width 400 and height 150.
    const platform::Rect onImage{imageRect.origin.x + imageRect.width() * unit.origin.x,
                                 imageRect.origin.y + imageRect.height() * unit.origin.y, imageRect.width() * unit.size.width,
                                 imageRect.height() * unit.size.height};
    return fittedToRatio(onImage);
}

// The inverse of displayedRect, without its ratio fit. It divides by the image's width and height,
// so both must be above zero.
platform::Rect CropGeometry::region(const platform::Rect& rect) const
{
    return {(rect.origin.x - imageRect.origin.x) / imageRect.width(), (rect.origin.y - imageRect.origin.y) / imageRect.height(),
            rect.size.width / imageRect.width(), rect.size.height / imageRect.height()};
}

platform::Rect CropGeometry::fittedToRatio(const platform::Rect& rect) const
{
    return ratio ? corvane::innerFittingRect(rect, *ratio) : rect;
}

platform::Rect CropGeometry::anchorFrame(const platform::Rect& crop, RectAnchor anchor)
{
    const double x = crop.origin.x;
    const double y = crop.origin.y;
    const double w = crop.size.width;
    const double h = crop.size.height;
    const double corner = cornerHandleSide;
    // Corners reach 17 points inwards and 3 outwards. For a crop at (100, 100) of 200 by 100, the
    // top left frame starts at (97, 183) and ends at y 203, and the middle left one is 6 by 42
    // from (97, 129).
    const double inset = corner - handleOutset;
    const double length = edgeHandleLength;
    const double thickness = edgeHandleThickness;
    switch (anchor) {
    case RectAnchor::topLeft: return {x - handleOutset, y + h - inset, corner, corner};
    case RectAnchor::topRight: return {x + w - inset, y + h - inset, corner, corner};
    case RectAnchor::bottomRight: return {x + w - inset, y - handleOutset, corner, corner};
    case RectAnchor::bottomLeft: return {x - handleOutset, y - handleOutset, corner, corner};
    case RectAnchor::middleLeft: return {x - handleOutset, y + (h - length) / 2, thickness, length};
    case RectAnchor::middleRight: return {x + w - handleOutset, y + (h - length) / 2, thickness, length};
    case RectAnchor::topCenter: return {x + (w - length) / 2, y + h - handleOutset, length, thickness};
    case RectAnchor::bottomCenter: return {x + (w - length) / 2, y - handleOutset, length, thickness};
    }
    return {};
}

std::optional<RectAnchor> CropGeometry::anchorAt(const platform::Rect& crop, platform::Point point)
{
    // Frames overlap on small rectangles: at a width of 40 the 42-point top handle reaches into
    // both top corners, and the earlier anchor wins.
    for (const RectAnchor anchor : RectAnchor::allValues()) {
        if (anchorFrame(crop, anchor).contains(point))
            return anchor;
    }
    return std::nullopt;
}

// The limits are inclusive, so a side of exactly 80 hides its edge handles. Without a ratio, a
// crop of 81 by 60 shows the top and bottom handles and the corners, but not the left and right
// ones.
bool CropGeometry::showsAnchor(RectAnchor anchor, const platform::Rect& crop, bool hasRatio)
{
    if (anchor.isCenter() && crop.width() <= edgeHandleMinimum)
        return false;
    if (anchor.isMiddle() && crop.height() <= edgeHandleMinimum)
        return false;
    if (anchor.isCorner() && std::min(crop.width(), crop.height()) <= cornerHandleMinimum)
        return false;
    return anchor.isCorner() || !hasRatio;
}

platform::Rect CropGeometry::constrained(const platform::Rect& rect, RectAnchor anchor) const
{
    // The overlap with the image, kept as a rectangle of zero width or height
    // where a side lies on the image's edge, so its other side survives.
    const double left = corvane::clamp(rect.minX(), imageRect.minX(), imageRect.maxX());
    // The lower bound is left, not the image's edge, so the width cannot turn negative. For an
    // image from 0 to 100, a rectangle from 120 to 150 collapses to zero width at 100.
    const double right = corvane::clamp(rect.maxX(), left, imageRect.maxX());
    const double bottom = corvane::clamp(rect.minY(), imageRect.minY(), imageRect.maxY());
    const double top = corvane::clamp(rect.maxY(), bottom, imageRect.maxY());
    platform::Rect limited{left, bottom, right - left, top - bottom};
    if (!ratio)
        return limited;
    // Only the fitted size is used, as the fitted rectangle is centred and would shift the side
    // that must stay. At ratio 1.5, 300 by 100 becomes 150 by 100; for the top right handle the
    // left and bottom sides stay.
    const platform::Rect fitted = corvane::innerFittingRect(limited, *ratio);
    const RectAnchor opposite = anchor.opposed();
    limited = opposite.isLeft() ? corvane::withLw(limited, fitted.width()) : corvane::withRw(limited, fitted.width());
    return opposite.isBottom() ? corvane::withBh(limited, fitted.height()) : corvane::withTh(limited, fitted.height());
}

platform::Rect CropGeometry::clamped(const platform::Rect& rect) const
{
    // Both corrections come from the rectangle as given, so one wider than
    // the image gets both shifts.
    const double right = std::max(0.0, imageRect.minX() - rect.origin.x);
    // For an image from 0 to 100, a rectangle from 90 to 120 gets -20 here and ends up from 70 to
    // 100.
    const double left = std::min(0.0, imageRect.maxX() - rect.maxX());
    const double up = std::max(0.0, imageRect.minY() - rect.origin.y);
    const double down = std::min(0.0, imageRect.maxY() - rect.maxY());
    return rect.offsetBy(right + left, up + down);
}

platform::Point CropGeometry::clamped(platform::Point point) const
{
    return {corvane::clamp(point.x, imageRect.minX(), imageRect.maxX()),
            corvane::clamp(point.y, imageRect.minY(), imageRect.maxY())};
}

platform::Size CropGeometry::minimumSize() const
{
    const double side = std::max(pixelSize.width, pixelSize.height);
    if (!ratio)
        return {side, side};
    // The shorter side gets one pixel and the other follows the ratio. With a side of 0.5, ratio 2
    // gives 1 by 0.5 and ratio 0.5 gives 0.5 by 1.
    const double width = std::max(side, side * *ratio);
    return {width, width / *ratio};
}

platform::Rect CropGeometry::atLeastMinimum(const platform::Rect& rect, std::optional<RectAnchor> anchor) const
{
    const platform::Size minimum = minimumSize();
    // Negative widths or heights are turned positive first, so the comparisons below measure real
    // sizes.
    platform::Rect grown = rect.standardized();
    // The axes are handled separately: a top or bottom centre handle is neither left nor right, so
    // a missing width is added evenly on both sides.
    if (grown.width() < minimum.width) {
        if (anchor && anchor->isLeft())
            grown = corvane::withRw(grown, minimum.width);
        else if (anchor && anchor->isRight())
            grown = corvane::withLw(grown, minimum.width);
        else
            grown = corvane::withCw(grown, minimum.width);
    }
    if (grown.height() < minimum.height) {
        if (anchor && anchor->isTop())
            grown = corvane::withBh(grown, minimum.height);
        else if (anchor && anchor->isBottom())
            grown = corvane::withTh(grown, minimum.height);
        else
            grown = corvane::withCh(grown, minimum.height);
    }
    // Growth can push a side past the image's edge, so the shift has to come last.
    return clamped(grown);
}

} // namespace vellora
