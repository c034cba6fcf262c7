#include "Platform/imaging/internal/ImageLoader.h"

#include "Platform/imaging/ImagingRuntime.h"
#include "Platform/imaging/internal/ImagingFailure.h"
#include "Platform/imaging/internal/JpegFileDecoder.h"

#include <vips/vips8>

#include <cstdint>
#include <fstream>
#include <vector>

using vips::VImage;

namespace platform {

namespace {

std::optional<std::string> acceptedNickname(const char* loaderTypeName)
{
    if (!loaderTypeName) {
        ImagingFailure::recordLibraryError();
        return std::nullopt;
    }
    const char* nickname = vips_nickname_find(g_type_from_name(loaderTypeName));
    if (!nickname || !ImagingRuntime::acceptsLoader(nickname)) {
        ImagingFailure::record(std::string("not an image format frames are read from (")
            + (nickname ? nickname : loaderTypeName) + ")");
        return std::nullopt;
    }
    return std::string(nickname);
}

// Runs the loader on the input `setInput` gives it.
template <typename SetInput>
std::optional<VImage> runUncached(const std::string& loader, SetInput setInput)
{
    VipsOperation* operation = vips_operation_new(loader.c_str());
    if (!operation) {
        ImagingFailure::recordLibraryError();
        return std::nullopt;
    }
    setInput(operation);
    g_object_set(operation, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_TRUNCATED, nullptr);
    VipsImage* out = nullptr;
    if (vips_object_build(VIPS_OBJECT(operation)) == 0)
        g_object_get(operation, "out", &out, nullptr);
    vips_object_unref_outputs(VIPS_OBJECT(operation));
    g_object_unref(operation);
    if (!out) {
        ImagingFailure::recordLibraryError();
        return std::nullopt;
    }
    return VImage(out);
}

} // namespace

std::optional<std::string> ImageLoader::acceptedLoader(const std::filesystem::path& path)
{
    return acceptedNickname(vips_foreign_find_load(path.c_str()));
}

std::optional<std::string> ImageLoader::acceptedLoader(std::span<const std::uint8_t> bytes)
{
    return acceptedNickname(vips_foreign_find_load_buffer(bytes.data(), bytes.size()));
}

std::optional<VImage> ImageLoader::open(const std::string& loader, const std::filesystem::path& path, int shrink)
{
    const bool jpeg = loader == "jpegload";
    const auto header = runUncached(loader, [&](VipsOperation* operation) {
        g_object_set(operation, "filename", path.c_str(), nullptr);
        if (shrink > 1 && jpeg)
            g_object_set(operation, "shrink", shrink, nullptr);
    });
    if (!header || !jpeg)
        return header;
    try {
        return JpegFileDecoder::decoded(path, *header, shrink);
    } catch (const vips::VError& error) {
        ImagingFailure::recordLibraryError(error);
        return std::nullopt;
    }
}

std::optional<VImage> ImageLoader::open(const std::string& loader, std::span<const std::uint8_t> bytes)
{
    return runUncached(loader, [bytes](VipsOperation* operation) {
        VipsBlob* blob = vips_blob_new(nullptr, bytes.data(), bytes.size());
        g_object_set(operation, "buffer", blob, nullptr);
        vips_area_unref(VIPS_AREA(blob));
    });
}

bool ImageLoader::jpegDataComplete(const std::filesystem::path& path)
{
    constexpr std::uint8_t marker = 0xff;
    constexpr std::uint8_t endOfImage = 0xd9;
    constexpr std::uint8_t startOfScan = 0xda;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    if (size < 4)
        return false;
    std::vector<std::uint8_t> bytes(2);
    file.seekg(size - 2);
    file.read(reinterpret_cast<char*>(bytes.data()), 2);
    if (file && bytes[0] == marker && bytes[1] == endOfImage)
        return true;

    // Something follows the picture (a camera's trailer, further pictures) or
    // it is cut short: look for the end after the picture's first scan
    // begins. Scan data never holds the end marker.
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && !(bytes[at] == marker && bytes[at + 1] == startOfScan)) {
        if (bytes[at] != marker || bytes[at + 1] == marker)
            ++at; // a stray or fill byte, which decoders skip
        else
            at += 2 + (static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3]);
    }
    if (at + 4 > bytes.size())
        return false;
    for (std::size_t i = at + 2; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == marker && bytes[i + 1] == endOfImage)
            return true;
    }
    return false;
}

int ImageLoader::decodeShrink(double sourcePixelsPerOutputPixel)
{
    int shrink = 1;
    while (shrink < 8 && 2 * shrink <= sourcePixelsPerOutputPixel + 1e-9)
        shrink *= 2;
    return shrink;
}

VImage ImageLoader::convertedToSrgb(const VImage& image, int depth)
{
    if (image.get_typeof(VIPS_META_ICC_NAME) == 0)
        return image;
    try {
        return image.icc_transform("srgb", VImage::option()->set("embedded", true)->set("depth", depth));
    } catch (const vips::VError&) {
        // A damaged profile: the values are read as if they were sRGB.
        vips_error_clear();
        return image;
    }
}

} // namespace platform
