#pragma once

#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImageDestinationOptions.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// Writes one image as a PNG ("public.png"), JPEG ("public.jpeg"), TIFF
// ("public.tiff") or HEIC ("public.heic", where an HEVC encoder exists) file
// or into memory. The bytes are produced by `finalize`; a file is replaced
// atomically, so a failed write never leaves a partial file behind.
//
// Images are stored as 8-bit sRGB; an image whose pixels are all opaque is
// written without an alpha channel, and JPEG, which has none, shows the image
// over black.
class ImageDestination {
public:
    static bool supports(std::string_view typeIdentifier);

    // None for a type that cannot be written or an image count other than 1.
    static std::optional<ImageDestination> create(const std::filesystem::path& path, std::string_view typeIdentifier,
                                                  std::size_t imageCount,
                                                  const std::optional<ImageDestinationOptions>& options = std::nullopt);
    // The encoded bytes are appended to `data` when the destination is finalised.
    static std::optional<ImageDestination> create(std::shared_ptr<std::vector<std::uint8_t>> data,
                                                  std::string_view typeIdentifier, std::size_t imageCount,
                                                  const std::optional<ImageDestinationOptions>& options = std::nullopt);

    // Options for the whole file; they apply under any given with the image.
    void setProperties(const ImageDestinationOptions& properties);
    void addImage(const Image& image, const std::optional<ImageDestinationOptions>& options = std::nullopt);
    // True when exactly the announced images were added and written.
    bool finalize();

private:
    enum class Format { png, jpeg, tiff, heic };

    ImageDestination(Format format_, const std::optional<ImageDestinationOptions>& options)
        : format(format_), properties(options.value_or(ImageDestinationOptions{}))
    {
    }

    static std::optional<Format> formatOf(std::string_view typeIdentifier);
    std::optional<std::vector<std::uint8_t>> encoded(const Image& image, const ImageDestinationOptions& options) const;

    Format format;
    ImageDestinationOptions properties;
    std::filesystem::path path;
    std::shared_ptr<std::vector<std::uint8_t>> data;
    std::vector<std::pair<Image, ImageDestinationOptions>> images;
    bool finalized = false;
};

} // namespace platform
