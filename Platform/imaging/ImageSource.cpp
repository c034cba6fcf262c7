#include "Platform/imaging/ImageSource.h"

#include "Platform/imaging/ImagingRuntime.h"
#include "Platform/imaging/internal/CameraRawDecoder.h"
#include "Platform/imaging/internal/ImageLoader.h"
#include "Platform/imaging/internal/ImageRecipeResampler.h"
#include "Platform/imaging/internal/ImagingFailure.h"
#include "Platform/imaging/internal/ImagingThreadShare.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>


using vips::VError;
using vips::VImage;

namespace platform {

struct ImageSource::Input {
    std::filesystem::path path; // empty for an in-memory image
    std::vector<std::uint8_t> bytes;
    std::string loader; // the image library's loader nickname; empty for a camera raw file
    int width = 0;
    int height = 0;
    std::optional<int> orientation;

    bool inMemory() const { return path.empty(); }
    bool isCameraRaw() const { return loader.empty(); }
};

namespace {

using Input = ImageSource::Input;

std::optional<VImage> openWithLibrary(const Input& input)
{
    return input.inMemory() ? ImageLoader::open(input.loader, std::span(input.bytes))
                            : ImageLoader::open(input.loader, input.path);
}

bool readLibraryHeader(Input& input)
{
    const auto image = openWithLibrary(input);
    if (!image)
        return false;
    input.width = image->width();
    input.height = image->height();
    if (image->get_typeof(VIPS_META_ORIENTATION) != 0)
        input.orientation = image->get_int(VIPS_META_ORIENTATION);
    return true;
}

bool readCameraRawHeader(Input& input)
{
    const auto header = input.inMemory() ? CameraRawDecoder::readHeader(std::span(input.bytes))
                                         : CameraRawDecoder::readHeader(input.path);
    if (!header) {
        ImagingFailure::record("not a camera raw file that can be developed");
        return false;
    }
    input.width = header->width;
    input.height = header->height;
    input.orientation = header->orientation;
    return true;
}

bool withinPixelLimit(const Input& input)
{
    if (ImagingRuntime::withinPixelLimit(input.width, input.height))
        return true;
    ImagingFailure::record("larger than the image size frames may have");
    return false;
}

// The largest side a thumbnail may have, or none for a limit no image meets.
std::optional<int> thumbnailLimit(const std::optional<ImageSourceOptions>& options)
{
    if (!options || !options->thumbnailMaxPixelSize)
        return VIPS_MAX_COORD;
    const double limit = *options->thumbnailMaxPixelSize;
    if (!(limit >= 1))
        return std::nullopt;
    return static_cast<int>(std::min(std::floor(limit), static_cast<double>(VIPS_MAX_COORD)));
}

// Any decoded image as 8-bit sRGB with premultiplied alpha, written straight
// into the bitmap's memory.
std::optional<Bitmap> toBitmap(VImage image)
{
    image = ImageLoader::convertedToSrgb(image, 8);
    if (vips_image_guess_interpretation(image.get_image()) != VIPS_INTERPRETATION_sRGB
        || image.format() != VIPS_FORMAT_UCHAR)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    if (image.bands() > 4)
        image = image.extract_band(0, VImage::option()->set("n", 4));
    if (image.bands() == 3)
        image = image.bandjoin_const({255});
    else if (image.bands() == 4)
        image = (image.premultiply() + 0.5).cast(VIPS_FORMAT_UCHAR);
    else
        return std::nullopt;
    if (!ImagingRuntime::withinPixelLimit(image.width(), image.height())) {
        ImagingFailure::record("larger than the image size frames may have");
        return std::nullopt;
    }

    Bitmap bitmap(image.width(), image.height());
    VipsImage* target = vips_image_new_from_memory(bitmap.bytes.data(), bitmap.bytes.size(), bitmap.width,
                                                   bitmap.height, 4, VIPS_FORMAT_UCHAR);
    const ImagingThreadShare threads;
    if (target)
        vips_image_set_int(target, "concurrency", threads.threads());
    const bool written = target && vips_image_write(image.get_image(), target) == 0;
    if (target)
        g_object_unref(target);
    if (!written) {
        ImagingFailure::recordLibraryError();
        return std::nullopt;
    }
    // A thumbnail may leave the last rows of a JPEG undecoded.
    if (!ImagingFailure::restOfOpenedDecodesReads())
        return std::nullopt;
    return bitmap;
}

std::optional<Image> toImage(const VImage& image)
{
    auto bitmap = toBitmap(image);
    if (!bitmap)
        return std::nullopt;
    return Image(std::move(*bitmap));
}

vips::VOption* thumbnailOptions(int limit, bool turnUpright)
{
    return VImage::option()
        ->set("height", limit)
        ->set("size", VIPS_SIZE_DOWN)
        ->set("no_rotate", !turnUpright)
        ->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
}

// Turns a reduced image upright. The turn needs the whole image in memory, so
// it comes after the reduction, and only when its orientation asks for one.
VImage upright(const VImage& small)
{
    const bool turned = small.get_typeof(VIPS_META_ORIENTATION) != 0 && small.get_int(VIPS_META_ORIENTATION) != 1;
    return turned ? small.copy_memory().autorot() : small;
}

// Shrinks a decoded image to the limit, then turns it upright.
VImage reduced(const VImage& image, int limit, bool turnUpright)
{
    VImage small = image.thumbnail_image(limit, thumbnailOptions(limit, false));
    return turnUpright ? upright(small) : small;
}

double shrinkToFit(int width, int height, int limit)
{
    return std::max({1.0, static_cast<double>(width) / limit, static_cast<double>(height) / limit});
}

// The scale, 1/1 to 1/8, at which the image library's thumbnailer decodes a
// JPEG of `width` x `height` for a `limit` box: it leaves at least twice the
// pixels it needs.
int libraryJpegDecoderShrink(int width, int height, int limit)
{
    const double shrink
        = std::min({shrinkToFit(width, height, limit), static_cast<double>(width), static_cast<double>(height)});
    return shrink >= 16 ? 8 : shrink >= 8 ? 4 : shrink >= 4 ? 2 : 1;
}

// The size, as stored, of the image library's thumbnail of that JPEG: the
// decoded sides, each rounded down, fitted into the box.
std::pair<int, int> libraryJpegThumbnailSize(int width, int height, int limit)
{
    const int decoderShrink = libraryJpegDecoderShrink(width, height, limit);
    const int decodedWidth = width / decoderShrink;
    const int decodedHeight = height / decoderShrink;
    const double fit = shrinkToFit(decodedWidth, decodedHeight, limit);
    return {std::max(1, static_cast<int>(std::lround(decodedWidth / fit))),
            std::max(1, static_cast<int>(std::lround(decodedHeight / fit)))};
}

// A JPEG decodes at 1/2, 1/4 or 1/8 of its size for about that share of the
// work. The thumbnail is reduced from the smallest decode that still covers
// it (the thumbnailer may decode more than it needs), to the size the
// thumbnailer gives.
std::optional<VImage> jpegThumbnail(const Input& input, int limit, bool turnUpright)
{
    const auto [width, height] = libraryJpegThumbnailSize(input.width, input.height, limit);
    const int shrink = ImageLoader::decodeShrink(
        std::min(static_cast<double>(input.width) / width, static_cast<double>(input.height) / height));
    const auto decoded = ImageLoader::open(input.loader, input.path, shrink);
    if (!decoded)
        return std::nullopt;
    if (decoded->format() != VIPS_FORMAT_UCHAR || (decoded->bands() != 3 && decoded->bands() != 4))
        return VImage::thumbnail(input.path.c_str(), limit, thumbnailOptions(limit, turnUpright));
    const VImage small = ImageRecipeResampler::resampled(*decoded, static_cast<double>(decoded->width()) / width, 0,
        static_cast<double>(decoded->height()) / height, 0, width, height, ImageRecipeResampler::Output::sourceBytes);
    return turnUpright ? upright(small) : small;
}

std::optional<Image> cameraRawImage(const Input& input, std::optional<int> limit, bool turnUpright)
{
    // A half-size development still covers any thumbnail up to half the size.
    const bool halfSize = limit && *limit <= std::max(input.width, input.height) / 2;
    auto pixels = input.inMemory() ? CameraRawDecoder::decode(std::span(input.bytes), halfSize)
                                   : CameraRawDecoder::decode(input.path, halfSize);
    if (!pixels) {
        ImagingFailure::record("the camera raw file cannot be developed");
        return std::nullopt;
    }
    VImage image = VImage::new_from_memory(pixels->rgb.data(), pixels->rgb.size(), pixels->width, pixels->height, 3,
                                           VIPS_FORMAT_UCHAR);
    image.set(VIPS_META_ORIENTATION, input.orientation.value_or(1));
    return toImage(limit ? reduced(image, *limit, turnUpright) : image);
}

std::optional<Image> decode(const Input& input, std::optional<int> limit, bool turnUpright)
{
    try {
        if (input.isCameraRaw())
            return cameraRawImage(input, limit, turnUpright);
        const bool jpegFile = !input.inMemory() && input.loader == "jpegload";
        // A cut-short JPEG gives no image.
        if (const auto cutShort = jpegFile ? ImageLoader::cutShortJpegReason(input.path) : std::nullopt) {
            ImagingFailure::record(*cutShort);
            return std::nullopt;
        }
        // Whether the library notices a cut-short PNG depends on how its
        // rows are read: the file is refused before any is.
        if (!input.inMemory() && ImageLoader::refusedAsCutShortPng(input.loader, input.path))
            return std::nullopt;
        if (limit && jpegFile) {
            const auto thumbnail = jpegThumbnail(input, *limit, turnUpright);
            return thumbnail ? toImage(*thumbnail) : std::nullopt;
        }
        // Other files than HEIF shrink while decoding. HEIF is loaded whole:
        // the library's thumbnailer would take the file's embedded preview
        // instead of the picture. In-memory data is loaded whole too, as the
        // thumbnailer does not stop at a truncated buffer.
        if (limit && !input.inMemory() && !input.loader.starts_with("heifload"))
            return toImage(VImage::thumbnail(input.path.c_str(), *limit, thumbnailOptions(*limit, turnUpright)));
        const auto image = openWithLibrary(input);
        if (!image)
            return std::nullopt;
        return toImage(limit ? reduced(*image, *limit, turnUpright) : *image);
    } catch (const VError& error) {
        ImagingFailure::recordLibraryError(error);
        return std::nullopt;
    }
}

} // namespace

std::optional<ImageSource> ImageSource::create(const std::filesystem::path& path,
                                               const std::optional<ImageSourceOptions>&)
{
    ImagingRuntime::ensureStarted();
    ImagingFailure::clear();
    auto input = std::make_shared<Input>();
    input->path = path;
    if (path.empty()) {
        ImagingFailure::record("no file");
        return std::nullopt;
    }
    // The decoders call any file they cannot open missing, and would wait
    // for a named pipe: the system's own reason is the one to report.
    if (const auto reason = ImageLoader::unreadableFileReason(path)) {
        ImagingFailure::record(*reason);
        return std::nullopt;
    }
    bool headerRead = false;
    if (CameraRawDecoder::hasCameraRawExtension(path)) {
        headerRead = readCameraRawHeader(*input);
    } else if (const auto loader = ImageLoader::acceptedLoader(path)) {
        input->loader = *loader;
        headerRead = readLibraryHeader(*input);
    }
    if (!headerRead)
        return std::nullopt;
    if (!withinPixelLimit(*input))
        return std::nullopt;
    return ImageSource(std::move(input));
}

std::optional<ImageSource> ImageSource::create(std::vector<std::uint8_t> bytes,
                                               const std::optional<ImageSourceOptions>&)
{
    ImagingRuntime::ensureStarted();
    ImagingFailure::clear();
    if (bytes.empty()) {
        ImagingFailure::record("no data");
        return std::nullopt;
    }
    auto input = std::make_shared<Input>();
    input->bytes = std::move(bytes);
    const auto loader = ImageLoader::acceptedLoader(std::span<const std::uint8_t>(input->bytes));
    // Many camera raw formats are TIFF inside: a TIFF is developed as a raw
    // file when it is one, as is data no accepted loader recognises.
    bool headerRead = false;
    if (!loader || loader->starts_with("tiffload"))
        headerRead = readCameraRawHeader(*input);
    if (!headerRead && loader) {
        input->loader = *loader;
        headerRead = readLibraryHeader(*input);
    }
    if (!headerRead || !withinPixelLimit(*input))
        return std::nullopt;
    return ImageSource(std::move(input));
}

std::optional<ImageProperties> ImageSource::properties(std::size_t index,
                                                       const std::optional<ImageSourceOptions>&) const
{
    if (index != 0)
        return std::nullopt;
    ImageProperties properties{
        {imagePropertyKey::pixelWidth, static_cast<std::int64_t>(input->width)},
        {imagePropertyKey::pixelHeight, static_cast<std::int64_t>(input->height)},
    };
    if (input->orientation)
        properties.emplace(imagePropertyKey::orientation, static_cast<std::int64_t>(*input->orientation));
    return properties;
}

std::optional<Image> ImageSource::image(std::size_t index, const std::optional<ImageSourceOptions>&) const
{
    ImagingFailure::clear();
    if (index != 0) {
        ImagingFailure::record("no image at that index");
        return std::nullopt;
    }
    return decode(*input, std::nullopt, false);
}

std::optional<Image> ImageSource::thumbnail(std::size_t index, const std::optional<ImageSourceOptions>& options) const
{
    ImagingFailure::clear();
    const auto limit = thumbnailLimit(options);
    if (index != 0 || !limit) {
        ImagingFailure::record(index != 0 ? "no image at that index" : "no thumbnail size");
        return std::nullopt;
    }
    const bool turnUpright = options && options->createThumbnailWithTransform.value_or(false);
    return decode(*input, limit, turnUpright);
}

} // namespace platform
