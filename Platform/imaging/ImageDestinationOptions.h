#pragma once

#include <optional>

namespace platform {

// Options for writing an image; an unset option takes the writer's default.
struct ImageDestinationOptions {
    // JPEG and HEIC quality, 0 (smallest) to 1 (best). Defaults: JPEG 0.75,
    // HEIC 0.9.
    std::optional<double> lossyCompressionQuality;
    // The TIFF compression tag: 1 (none, the default) or 5 (LZW).
    std::optional<int> tiffCompression;

    bool operator==(const ImageDestinationOptions&) const = default;
};

} // namespace platform
