#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// Camera raw frames, developed with the camera's white balance into 8-bit
// or 16-bit sRGB. Pixels come out as stored by the sensor; the orientation the camera
// recorded is reported, not applied.
class CameraRawDecoder {
public:
    struct Header {
        int width = 0;
        int height = 0;
        int orientation = 1; // EXIF value
    };

    struct Pixels {
        int width = 0;
        int height = 0;
        int bitsPerSample = 8;
        // Three samples a pixel (bytes, or native 16-bit words), rows top-down, no padding.
        std::vector<std::uint8_t> rgb;
    };

    // Camera raw files are told apart by their extension (many are TIFF inside).
    static bool hasCameraRawExtension(const std::filesystem::path& path);

    // Each gives none when the input is not a raw file LibRaw can develop or is
    // larger than the imaging layer accepts.
    static std::optional<Header> readHeader(const std::filesystem::path& path);
    static std::optional<Header> readHeader(std::span<const std::uint8_t> bytes);
    // `halfSize` develops at half the width and height, much faster: enough
    // for any thumbnail up to that size. `bitsPerSample` is 8 or 16.
    static std::optional<Pixels> decode(const std::filesystem::path& path, bool halfSize, int bitsPerSample = 8);
    static std::optional<Pixels> decode(std::span<const std::uint8_t> bytes, bool halfSize, int bitsPerSample = 8);
};

} // namespace platform
