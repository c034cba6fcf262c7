/*
 * Relates pixel positions to world positions through one affine mapping, and reads off its
 * coefficients how the pixels lie and how large they are.
 */
#include "Platform/imaging/internal/ImageRecipeGrid.h"

#include "Platform/imaging/internal/NegligibleCoefficient.h"

#include <algorithm>
#include <cmath>

namespace platform {

ImageRecipeGrid ImageRecipeGrid::unitGrid(double minX, double maxY, int width, int height)
{
    return {AffineTransform{1, 0, 0, -1, minX, maxY}, width, height};
}

ImageRecipeGrid ImageRecipeGrid::window(int x, int y, int windowWidth, int windowHeight) const
{
    // The shift comes first, in pixels: the window's pixel (0, 0) is this grid's (x, y).
    return {AffineTransform::translation(x, y).concatenating(pixelToWorld), windowWidth, windowHeight};
}

bool ImageRecipeGrid::preservesAxes() const
{
    const AffineTransform& t = pixelToWorld;
    // Measuring against the largest coefficient keeps the answer independent of zoom.
    const double scale = std::max({std::abs(t.a), std::abs(t.b), std::abs(t.c), std::abs(t.d)});
    return (negligibleCoefficient(t.b, scale) && negligibleCoefficient(t.c, scale)) || (negligibleCoefficient(t.a, scale) && negligibleCoefficient(t.d, scale));
}

bool ImageRecipeGrid::isAtMostUnitScale() const
{
    const AffineTransform& t = pixelToWorld;
    // Each length is the world distance covered by one pixel step; the tolerance lets a turned
    // grid of scale 1 pass despite rounding.
    return std::hypot(t.a, t.b) > 1 - 1e-9 && std::hypot(t.c, t.d) > 1 - 1e-9;
}

Rect ImageRecipeGrid::worldBounds() const
{
    return Rect(0, 0, width, height).applying(pixelToWorld);
}

Rect ImageRecipeGrid::pixelBounds(const Rect& rect) const
{
    return rect.applying(pixelToWorld.inverted());
}

} // namespace platform
