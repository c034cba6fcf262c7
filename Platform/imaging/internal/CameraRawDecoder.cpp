/*
 * Reads camera raw input, a file path or bytes in memory, through LibRaw, giving either its size
 * and orientation or developed RGB samples. The public overloads wrap either kind of input in one
 * variant, and both routes begin with `open`, so the size limits apply before unpacking. Each call
 * has its own LibRaw object, released on return, and the results are plain copies. The extension
 * test stands apart: it looks at the name alone.
 */
#include "Platform/imaging/internal/CameraRawDecoder.h"

#include "Platform/imaging/ImagingRuntime.h"

#include <libraw/libraw.h>

#include <QtCore/QString>

#include <array>
#include <cstring>
#include <memory>
#include <variant>

namespace platform {

namespace {

using RawInput = std::variant<std::filesystem::path, std::span<const std::uint8_t>>;

struct ProcessedImageDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

// LibRaw's flip code, as the rotation to display the picture upright.
int exifOrientation(int flip)
{
    // LibRaw's 5 is a quarter turn counterclockwise, which EXIF numbers 8; the half turn (3) and
    // the clockwise quarter turn (6) have the same number in both.
    switch (flip) {
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    default: return 1;
    }
}

// Opens the input and checks its size before anything is unpacked.
std::unique_ptr<LibRaw> open(const RawInput& input)
{
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    int status = LIBRAW_UNSPECIFIED_ERROR;
    if (const auto* path = std::get_if<std::filesystem::path>(&input)) {
        status = raw->open_file(path->c_str());
    } else {
        // The bytes must stay alive until developing ends, because `unpack` still reads from them.
        const auto bytes = std::get<std::span<const std::uint8_t>>(input);
        // LibRaw only reads the buffer; its interface just lacks the const.
        status = raw->open_buffer(const_cast<std::uint8_t*>(bytes.data()), bytes.size());
    }
    if (status != LIBRAW_SUCCESS)
        return nullptr;
    const auto& sizes = raw->imgdata.sizes;
    // Widened before multiplying: 65535 x 65535 = 4294836225 would overflow a 32-bit int.
    const auto rawPixels = static_cast<std::int64_t>(sizes.raw_width) * sizes.raw_height;
    if (!ValueLimits::pixelCount.contains(rawPixels) || !ImagingRuntime::withinPixelLimit(sizes.width, sizes.height))
        return nullptr;
    return raw;
}

std::optional<CameraRawDecoder::Header> header(const RawInput& input)
{
    const auto raw = open(input);
    if (!raw)
        return std::nullopt;
    const auto& sizes = raw->imgdata.sizes;
    // Width and height are as stored, so for orientations 6 and 8 the upright picture has them
    // swapped.
    return CameraRawDecoder::Header{sizes.width, sizes.height, exifOrientation(sizes.flip)};
}

std::optional<CameraRawDecoder::Pixels> develop(const RawInput& input, bool halfSize, int bitsPerSample)
{
    const auto raw = open(input);
    if (!raw)
        return std::nullopt;
    auto& params = raw->imgdata.params;
    params.user_flip = 0; // keep the stored orientation; the reader turns it upright when asked
    params.half_size = halfSize ? 1 : 0;
    params.use_camera_wb = 1;
    // Any depth other than 16 falls back to 8.
    params.output_bps = bitsPerSample == 16 ? 16 : 8;
    if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS)
        return std::nullopt;
    int status = LIBRAW_SUCCESS;
    const std::unique_ptr<libraw_processed_image_t, ProcessedImageDeleter> image(raw->dcraw_make_mem_image(&status));
    // The byte count below assumes three samples a pixel at the requested depth, so a
    // single-channel result is refused here.
    if (!image || status != LIBRAW_SUCCESS || image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3
        || image->bits != params.output_bps || image->width == 0 || image->height == 0)
        return std::nullopt;
    CameraRawDecoder::Pixels pixels;
    pixels.width = image->width;
    pixels.height = image->height;
    pixels.bitsPerSample = params.output_bps;
    // For example, 6000 x 4000 at 16 bits takes 6000 x 4000 x 3 x 2 = 144000000 bytes.
    const std::size_t byteCount = static_cast<std::size_t>(image->width) * image->height * 3 * (params.output_bps / 8);
    if (image->data_size < byteCount)
        return std::nullopt;
    // Copied because LibRaw's image is freed on return.
    pixels.rgb.assign(image->data, image->data + byteCount);
    return pixels;
}

} // namespace

bool CameraRawDecoder::hasCameraRawExtension(const std::filesystem::path& path)
{
    static constexpr std::array extensions{"3fr", "arw", "cr2", "cr3", "crw", "dcr", "dng", "erf", "iiq", "k25",
                                           "kdc", "mef", "mos", "mrw", "nef", "nrw", "orf", "pef", "raf", "raw",
                                           "rw2", "rwl", "sr2", "srf", "srw", "x3f"};
    // The extension comes with its dot, which `mid(1)` drops: `A.CR2` gives `cr2`. A file named
    // just `.dng` has no extension and does not match.
    const QString extension = QString::fromStdString(path.extension().string()).mid(1).toLower();
    for (const char* rawExtension : extensions) {
        if (extension == QLatin1String(rawExtension))
            return true;
    }
    return false;
}

std::optional<CameraRawDecoder::Header> CameraRawDecoder::readHeader(const std::filesystem::path& path)
{
    return header(path);
}

std::optional<CameraRawDecoder::Header> CameraRawDecoder::readHeader(std::span<const std::uint8_t> bytes)
{
    return header(bytes);
}

std::optional<CameraRawDecoder::Pixels> CameraRawDecoder::decode(const std::filesystem::path& path, bool halfSize, int bitsPerSample)
{
    return develop(path, halfSize, bitsPerSample);
}

std::optional<CameraRawDecoder::Pixels> CameraRawDecoder::decode(std::span<const std::uint8_t> bytes, bool halfSize, int bitsPerSample)
{
    return develop(bytes, halfSize, bitsPerSample);
}

} // namespace platform
