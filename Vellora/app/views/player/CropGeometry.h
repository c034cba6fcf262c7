#pragma once

#include "Corvane/graphics/RectAnchor.h"
#include "Platform/foundation/Point.h"
#include "Platform/foundation/Rect.h"
#include "Platform/foundation/Size.h"

#include <optional>

namespace vellora {

// The crop tool's arithmetic as pure functions, in the editor view's y-up
// coordinates (top is maxY): where the stored region stands on the image, the
// eight handles, and how a dragged rectangle is kept inside the image, fitted
// to the ratio and never smaller than one pixel of the frame per side.
struct CropGeometry {
    static constexpr double cornerHandleSide = 20;
    static constexpr double edgeHandleLength = 42;
    static constexpr double edgeHandleThickness = 6;
    // A handle sits this far outside the rectangle's edge.
    static constexpr double handleOutset = 3;
    // Edge handles hide on a rectangle this narrow (or low), corners when its
    // smaller side is at most `cornerHandleMinimum`.
    static constexpr double edgeHandleMinimum = 80;
    static constexpr double cornerHandleMinimum = 40;

    // The image rectangle I.
    platform::Rect imageRect;
    // Width over height; none for a free region.
    std::optional<double> ratio;
    // One pixel of the frame shown, in points, on each axis.
    platform::Size pixelSize{1, 1};

    // The region (units of the image, origin at its bottom left) on I,
    // fitted to the ratio; none without a region.
    std::optional<platform::Rect> displayedRect(const std::optional<platform::Rect>& region) const;
    // A rectangle on I in units of the image.
    platform::Rect region(const platform::Rect& rect) const;
    // `rect` fitted to the ratio, centred in it.
    platform::Rect fittedToRatio(const platform::Rect& rect) const;

    static platform::Rect anchorFrame(const platform::Rect& crop, corvane::RectAnchor anchor);
    // The first handle, in the order of RectAnchor::allValues(), whose
    // rectangle holds the point; hidden handles count.
    static std::optional<corvane::RectAnchor> anchorAt(const platform::Rect& crop, platform::Point point);
    // Whether the handle shows on a rectangle of this size: edge handles hide
    // with a ratio, and every handle on a rectangle too small for it.
    static bool showsAnchor(corvane::RectAnchor anchor, const platform::Rect& crop, bool hasRatio);

    // A handle drag's rectangle: limited to I and, with a ratio, refitted
    // keeping the sides opposite the dragged anchor.
    platform::Rect constrained(const platform::Rect& rect, corvane::RectAnchor anchor) const;
    // A moved rectangle shifted back inside I, its size unchanged.
    platform::Rect clamped(const platform::Rect& rect) const;
    platform::Point clamped(platform::Point point) const;
    // The smallest rectangle the tool commits: a pixel per side, at the ratio.
    platform::Size minimumSize() const;
    // `rect` grown to the minimum size, keeping the sides opposite `anchor`
    // (centred without one), then shifted back inside I.
    platform::Rect atLeastMinimum(const platform::Rect& rect, std::optional<corvane::RectAnchor> anchor) const;
};

} // namespace vellora
