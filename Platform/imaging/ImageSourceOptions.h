#pragma once

#include <optional>

namespace platform {

// Options for reading an image or a thumbnail; an unset option takes the
// reader's default. Decoded pixels are never kept between calls, and images are
// always delivered as 8-bit sRGB, so `shouldCache` and `shouldAllowFloat` are
// recorded but change nothing. Thumbnails are always made from the full image
// (an embedded preview may not match the picture), so
// `createThumbnailFromImageAlways` changes nothing either.
struct ImageSourceOptions {
    std::optional<bool> shouldCache;
    std::optional<bool> shouldAllowFloat;
    // Turn the thumbnail upright by the image's EXIF orientation (default: no).
    std::optional<bool> createThumbnailWithTransform;
    std::optional<bool> createThumbnailFromImageAlways;
    // The largest width or height of a thumbnail (default: the image's own
    // size). A thumbnail is never larger than the image.
    std::optional<double> thumbnailMaxPixelSize;

    bool operator==(const ImageSourceOptions&) const = default;
};

} // namespace platform
