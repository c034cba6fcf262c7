#include "Platform/imaging/internal/ImageLoader.h"

#include "Platform/imaging/ImagingRuntime.h"
#include "Platform/imaging/internal/ImagingFailure.h"

#include <vips/vips8>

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

std::optional<VImage> ImageLoader::open(const std::string& loader, const std::filesystem::path& path)
{
    return runUncached(loader,
                       [&path](VipsOperation* operation) { g_object_set(operation, "filename", path.c_str(), nullptr); });
}

std::optional<VImage> ImageLoader::open(const std::string& loader, std::span<const std::uint8_t> bytes)
{
    return runUncached(loader, [bytes](VipsOperation* operation) {
        VipsBlob* blob = vips_blob_new(nullptr, bytes.data(), bytes.size());
        g_object_set(operation, "buffer", blob, nullptr);
        vips_area_unref(VIPS_AREA(blob));
    });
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
