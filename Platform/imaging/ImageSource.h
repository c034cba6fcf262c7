#pragma once

#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImageProperties.h"
#include "Platform/imaging/ImageSourceOptions.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// An image file or in-memory image, opened for reading. Making a source reads
// the header only: the format must be one the importer accepts (JPEG, PNG,
// TIFF, HEIC/HEIF, WebP, GIF, or a camera raw file by its extension) and the
// picture at most `ImagingRuntime::maximumPixelCount` pixels; anything else
// gives no source. Pixels are decoded on each `image` or `thumbnail` call and
// never kept. A source holds one image: index 0 (the first page or frame).
//
// Sources are values that share their input; any thread may use one.
class ImageSource {
public:
    static std::optional<ImageSource> create(const std::filesystem::path& path,
                                             const std::optional<ImageSourceOptions>& options = std::nullopt);
    static std::optional<ImageSource> create(std::vector<std::uint8_t> bytes,
                                             const std::optional<ImageSourceOptions>& options = std::nullopt);

    // Pixel size and orientation from the header; no pixel is decoded.
    std::optional<ImageProperties> properties(std::size_t index,
                                              const std::optional<ImageSourceOptions>& options = std::nullopt) const;
    // The whole image as stored (the orientation is not applied).
    std::optional<Image> image(std::size_t index,
                               const std::optional<ImageSourceOptions>& options = std::nullopt) const;
    // A reduced copy made from the full image, shrunk while decoding where the
    // format allows; never larger than the image.
    std::optional<Image> thumbnail(std::size_t index,
                                   const std::optional<ImageSourceOptions>& options = std::nullopt) const;

    // What a source reads from; private to the implementation.
    struct Input;

private:
    explicit ImageSource(std::shared_ptr<const Input> input_) : input(std::move(input_)) {}

    std::shared_ptr<const Input> input;
};

} // namespace platform
