#pragma once

#include "Platform/foundation/Rect.h"
#include "Platform/foundation/Size.h"
#include "Platform/imaging/Image.h"

#include <optional>

namespace platform {

// An image as the user interface shows it: a bitmap and the size it is
// displayed at. A default-made display image is empty: no bitmap, zero size.
class DisplayImage {
public:
    DisplayImage() = default;
    // A zero size means the bitmap's own pixel size.
    explicit DisplayImage(Image image, Size size = Size::zero());

    Size size() const { return displaySize; }

    // The bitmap to draw into `proposedRect`; none for an empty image or an
    // empty rectangle.
    std::optional<Image> cgImage(const Rect& proposedRect) const;

private:
    std::optional<Image> bitmap;
    Size displaySize;
};

} // namespace platform
