#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/foundation/AffineTransform.h"
#include "Platform/foundation/Rect.h"

namespace platform {

// The pixels a recipe is evaluated on: `pixelToWorld` maps a point in pixel
// coordinates (x to the right, y downwards, pixel (i, j) covering [i, i + 1] x
// [j, j + 1]) to the recipe's y-up coordinates. Transforms are pushed down the
// recipe as changes of this mapping, so each source is resampled only once.
struct ImageRecipeGrid {
    AffineTransform pixelToWorld;
    int width = 0;
    int height = 0;

    // One pixel per unit, top-left corner at the top-left of `rect`.
    static ImageRecipeGrid unitGrid(double minX, double maxY, int width, int height);

    // The part of this grid that starts at pixel (x, y); x and y may be negative.
    ImageRecipeGrid window(int x, int y, int windowWidth, int windowHeight) const;
    // True when pixel rows and columns run along the world axes, possibly
    // swapped or reversed (quarter turns and flips): rectangles stay rectangles.
    bool preservesAxes() const;
    // True when each pixel spans at least one world unit along both of its
    // sides: the grid shows the recipe at its own size or smaller.
    bool isAtMostUnitScale() const;
    // The world rectangle the grid's pixels cover.
    Rect worldBounds() const;
    // `rect` in the grid's pixel coordinates (its bounding box when the grid
    // does not preserve axes).
    Rect pixelBounds(const Rect& rect) const;
};

} // namespace platform
