#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vips {
class VImage;
}

namespace platform {

// Opening files and in-memory data with the image library's loaders, shared
// by the image reader and by recipes that read files. A failure gives none
// and leaves its reason with `ImagingFailure`.
class ImageLoader {
public:
    // The nickname of the loader that would read the input ("jpegload",
    // "pngload_buffer", ...); none unless it is one the importer accepts.
    static std::optional<std::string> acceptedLoader(const std::filesystem::path& path);
    static std::optional<std::string> acceptedLoader(std::span<const std::uint8_t> bytes);

    // Why `path` is no file to read an image from; none for a regular file
    // (links followed) that opens and whose first bytes read. It is opened without waiting
    // and checked once open, so a named pipe or a device, even one put in a
    // frame's place after it was imported, never holds the caller.
    static std::optional<std::string> unreadableFileReason(const std::filesystem::path& path);

    // Runs the loader outside the operation cache: a cached image would
    // outlive a change of the file, and a sequential image cannot be read a
    // second time. Only the header is read here; pixels are decoded top to
    // bottom when first asked for, and a cut-short file fails then. The bytes
    // must outlive the image. A JPEG file decodes at 1/`shrink` of its size
    // (1, 2, 4 or 8), each side rounded down, through `JpegFileDecoder`;
    // other loaders ignore `shrink`.
    static std::optional<vips::VImage> open(
        const std::string& loader, const std::filesystem::path& path, int shrink = 1);
    static std::optional<vips::VImage> open(const std::string& loader, std::span<const std::uint8_t> bytes);

    // Whether an end marker follows the first scan of a JPEG file, read
    // without decoding. The library notices a cut-short file only when it has
    // rows left to decode after running out of data, which a decode at
    // reduced scale may not leave it. A scan cut short before an end marker
    // passes here; the decode fails it (`JpegFileDecoder`).
    static bool jpegDataComplete(const std::filesystem::path& path);
    // Why a JPEG file is cut short with no end marker after its first scan;
    // none when it has one. A cut file is decoded whole on the calling thread, so
    // that the JPEG decoder names the damage, which a decode on the image
    // library's worker threads may fail to pass on; should every row decode
    // anyway, the file is still cut short.
    static std::optional<std::string> cutShortJpegReason(const std::filesystem::path& path);

    // Whether a PNG file holds its end chunk. Reduced as they stream in, the
    // rows after the cut would come out black: the library reports the
    // failure of a read only when no cache in the pipeline swallows it.
    static bool pngDataComplete(const std::filesystem::path& path);
    // Whether the file is a PNG (`loader` "pngload") cut short; the failure is
    // then recorded with its reason.
    static bool refusedAsCutShortPng(const std::string& loader, const std::filesystem::path& path);

    // The power of two, at most 8, that a JPEG decoder may shrink by while
    // still giving at least one pixel per output pixel.
    static int decodeShrink(double sourcePixelsPerOutputPixel);

    // The image in sRGB at `depth` bits when it carries a colour profile;
    // unchanged when it has none or the profile cannot be used.
    static vips::VImage convertedToSrgb(const vips::VImage& image, int depth);
};

} // namespace platform
