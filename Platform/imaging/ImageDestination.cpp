/*
 * Encodes one image with libvips entirely in memory, then appends the bytes to a shared buffer or
 * saves them to a file. The two create calls refuse unsupported types early and record the target;
 * setProperties and addImage only collect options and pixels. All the work happens in finalize,
 * which merges the options, has the pixels unpacked by toEncodable and encoded in the chosen
 * format, and delivers the bytes. Encoder errors are caught on the way and come out as a false
 * result.
 */
#include "Platform/imaging/ImageDestination.h"

#include "Platform/imaging/ImagingRuntime.h"

#include <vips/vips8>

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>

using vips::VError;
using vips::VImage;

namespace platform {

namespace {

// Used when neither the file nor the image gives a quality; they reach the encoders as 75 and 90.
constexpr double defaultJpegQuality = 0.75;
constexpr double defaultHeicQuality = 0.9;

bool canEncodeHeic()
{
    // Tried once and kept for the life of the process; a static's initialisation also makes
    // concurrent first callers wait for the one result.
    static const bool available = [] {
        ImagingRuntime::ensureStarted();
        if (!vips_type_find("VipsOperation", "heifsave_buffer"))
            return false;
        // The library may be built without an HEVC encoder: try one.
        try {
            // A tiny black image is enough, since a missing encoder makes the save throw.
            VImage::black(16, 16, VImage::option()->set("bands", 3))
                .heifsave_buffer(VImage::option()->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_HEVC));
            return true;
        } catch (const VError&) {
            return false;
        }
    }();
    return available;
}

// The bitmap as an sRGB image in red, green, blue, alpha order, its colours
// no longer premultiplied; alpha is dropped when every pixel is opaque or the
// format has no alpha (the premultiplied colours are then the image over black).
VImage toEncodable(const Bitmap& bitmap, bool formatHasAlpha, std::vector<std::uint8_t>& packed)
{
    const std::size_t packedRow = static_cast<std::size_t>(bitmap.width) * 4;
    packed.resize(packedRow * static_cast<std::size_t>(bitmap.height));
    // libvips takes no row stride here, so padding is dropped: a row 3 pixels wide stored in 16
    // bytes gives 12.
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(packed.data() + packedRow * static_cast<std::size_t>(y), bitmap.row(y), packedRow);
    bool opaque = true;
    const auto [red, green, blue, alpha] = rgbaByteIndices(bitmap.layout);
    // Visits the alpha bytes alone, 3, 7, 11 for blue-first pixels or 0, 4, 8 for alpha-first
    // ones, and stops at the first that is not 255.
    for (auto index = static_cast<std::size_t>(alpha); index < packed.size() && opaque; index += 4)
        opaque = packed[index] == 255;

    VImage image = VImage::new_from_memory(packed.data(), packed.size(), bitmap.width, bitmap.height, 4,
                                           VIPS_FORMAT_UCHAR);
    if (bitmap.layout != BitmapLayout::rgba)
        image = VImage::bandjoin({image[red], image[green], image[blue], image[alpha]});
    // Raw memory says nothing about its colours, so the image is tagged for the savers; the pixel
    // values stay the same.
    image = image.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (opaque || !formatHasAlpha)
        return image.extract_band(0, VImage::option()->set("n", 3));
    // The division gives fractions and the cast cuts them off, so adding a half rounds to nearest:
    // 100 at alpha 201 is 126.87, stored as 127 rather than 126. Whole alpha values are
    // unaffected.
    return (image.unpremultiply() + 0.5).cast(VIPS_FORMAT_UCHAR);
}

// Quality 0...1 as the encoders' 1...100.
std::optional<int> encoderQuality(const ImageDestinationOptions& options, double fallback)
{
    const double quality = options.lossyCompressionQuality.value_or(fallback);
    // Clamping would let a NaN through to the integer conversion, which has no defined result for
    // it.
    if (std::isnan(quality))
        return std::nullopt;
    // Out-of-range values are clamped, not refused: 1.5 gives 100, and 0 gives 1, the lowest
    // quality passed on.
    return std::max(1, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0)));
}

// Options given with the image win over those of the whole file.
ImageDestinationOptions merged(const ImageDestinationOptions& file, const ImageDestinationOptions& image)
{
    // Each option is chosen separately: a file with quality 0.5 and compression 5, and an image
    // with quality 0.8 alone, give 0.8 and 5.
    return {image.lossyCompressionQuality ? image.lossyCompressionQuality : file.lossyCompressionQuality,
            image.tiffCompression ? image.tiffCompression : file.tiffCompression};
}

// Drops the one reference the save call handed over; libvips frees the encoded bytes with the last
// reference.
struct BlobDeleter {
    void operator()(VipsBlob* blob) const { vips_area_unref(VIPS_AREA(blob)); }
};

std::optional<std::vector<std::uint8_t>> toBytes(VipsBlob* encoded)
{
    // Owned from the first line, so the blob is released on the empty return and also if copying
    // its bytes throws.
    const std::unique_ptr<VipsBlob, BlobDeleter> blob(encoded);
    std::size_t length = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(vips_blob_get(blob.get(), &length));
    if (!bytes || length == 0)
        return std::nullopt;
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

} // namespace

bool ImageDestination::supports(std::string_view typeIdentifier)
{
    return formatOf(typeIdentifier).has_value();
}

// Identifiers must match exactly. The HEIC probe runs only when that type is asked for, so other
// formats never pay for a trial encoding.
std::optional<ImageDestination::Format> ImageDestination::formatOf(std::string_view typeIdentifier)
{
    ImagingRuntime::ensureStarted();
    if (typeIdentifier == "public.png")
        return Format::png;
    if (typeIdentifier == "public.jpeg")
        return Format::jpeg;
    if (typeIdentifier == "public.tiff")
        return Format::tiff;
    if (typeIdentifier == "public.heic" && canEncodeHeic())
        return Format::heic;
    return std::nullopt;
}

std::optional<ImageDestination> ImageDestination::create(const std::filesystem::path& path,
                                                         std::string_view typeIdentifier, std::size_t imageCount,
                                                         const std::optional<ImageDestinationOptions>& options)
{
    const auto format = formatOf(typeIdentifier);
    if (!format || imageCount != 1 || path.empty())
        return std::nullopt;
    ImageDestination destination(*format, options);
    // Nothing touches the disk yet. `data` stays null here, which is how finalize knows to write a
    // file.
    destination.path = path;
    return destination;
}

std::optional<ImageDestination> ImageDestination::create(std::shared_ptr<std::vector<std::uint8_t>> data,
                                                         std::string_view typeIdentifier, std::size_t imageCount,
                                                         const std::optional<ImageDestinationOptions>& options)
{
    const auto format = formatOf(typeIdentifier);
    if (!format || imageCount != 1 || !data)
        return std::nullopt;
    ImageDestination destination(*format, options);
    // Shared with the caller, who reads the result through their own pointer after finalize.
    destination.data = std::move(data);
    return destination;
}

void ImageDestination::setProperties(const ImageDestinationOptions& newProperties)
{
    // The newer options take the image's place in the merge, so a later call overrides an earlier
    // one but keeps whatever it leaves unset.
    properties = merged(properties, newProperties);
}

void ImageDestination::addImage(const Image& image, const std::optional<ImageDestinationOptions>& options)
{
    // A second image is accepted here, and finalize then refuses the whole destination.
    images.emplace_back(image, options.value_or(ImageDestinationOptions{}));
}

bool ImageDestination::finalize()
{
    // A call with no image yet leaves the destination usable, so one can still be added. Past this
    // check there is a single attempt: a failed encoding or write cannot be repeated on the same
    // object.
    if (finalized || images.size() != 1)
        return false;
    finalized = true;
    const auto& [image, imageOptions] = images.front();
    const auto bytes = encoded(image, merged(properties, imageOptions));
    if (!bytes)
        return false;
    if (data) {
        // Bytes already in the buffer are kept, and a failed encoding returns before reaching it.
        data->insert(data->end(), bytes->begin(), bytes->end());
        return true;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit. When opening or writing
    // fails, the chain stops before the commit and the temporary file is discarded.
    QSaveFile file(QFile::decodeName(path.c_str()));
    return file.open(QIODevice::WriteOnly)
           && file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<qint64>(bytes->size()))
                  == static_cast<qint64>(bytes->size())
           && file.commit();
}

std::optional<std::vector<std::uint8_t>> ImageDestination::encoded(const Image& image,
                                                                   const ImageDestinationOptions& options) const
{
    try {
        // Declared outside the switch so that the pixels outlive every save call that reads them.
        std::vector<std::uint8_t> packed;
        switch (format) {
        case Format::png:
            return toBytes(toEncodable(image.bitmap(), true, packed).pngsave_buffer());
        case Format::jpeg: {
            const auto quality = encoderQuality(options, defaultJpegQuality);
            if (!quality)
                return std::nullopt;
            return toBytes(toEncodable(image.bitmap(), false, packed)
                               .jpegsave_buffer(VImage::option()->set("Q", *quality)));
        }
        case Format::tiff: {
            // No choice means 1, uncompressed; 5 is LZW. Any other value fails the encoding
            // instead of quietly using a different compression.
            const int compression = options.tiffCompression.value_or(1);
            if (compression != 1 && compression != 5)
                return std::nullopt;
            return toBytes(toEncodable(image.bitmap(), true, packed)
                               .tiffsave_buffer(VImage::option()->set(
                                   "compression", compression == 5 ? VIPS_FOREIGN_TIFF_COMPRESSION_LZW
                                                                   : VIPS_FOREIGN_TIFF_COMPRESSION_NONE)));
        }
        case Format::heic: {
            const auto quality = encoderQuality(options, defaultHeicQuality);
            if (!quality)
                return std::nullopt;
            return toBytes(toEncodable(image.bitmap(), true, packed)
                               .heifsave_buffer(VImage::option()
                                                    ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_HEVC)
                                                    ->set("Q", *quality)));
        }
        }
    } catch (const VError&) {
    }
    return std::nullopt;
}

} // namespace platform
