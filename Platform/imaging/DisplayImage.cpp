/*
 * Settles the display size once, at construction, and hands out the bitmap whole, without cropping
 * or scaling it to the proposed rectangle.
 */
#include "Platform/imaging/DisplayImage.h"

#include <utility>

namespace platform {

// The size is read from the member because `image` has been moved from by then, which relies on
// `bitmap` being declared before `displaySize`.
DisplayImage::DisplayImage(Image image, Size size)
    : bitmap(std::move(image)),
      displaySize(size == Size::zero() ? Size{static_cast<double>(bitmap->width()), static_cast<double>(bitmap->height())}
                                       : size)
{
}

std::optional<Image> DisplayImage::cgImage(const Rect& proposedRect) const
{
    if (!bitmap || proposedRect.isEmpty())
        return std::nullopt;
    return bitmap;
}

} // namespace platform
