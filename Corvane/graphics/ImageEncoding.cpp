/*
 * Encodes one image into an in-memory file. The calls for a DisplayImage first take its bitmap and
 * then join the path for an Image, which picks the options for the format and ends in the
 * three-argument data function. That function creates the destination, adds the image, finalizes
 * it and copies the bytes out; a failure on the way gives nullopt.
 */
#include "Corvane/graphics/ImageEncoding.h"

#include "Platform/imaging/ImageDestination.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvane {

using platform::DisplayImage;
using platform::Image;
using platform::ImageDestinationOptions;

namespace {

// The value of the TIFF Compression tag that means LZW.
constexpr int lzwCompression = 5;

ImageDestinationOptions jpegOptions(double quality)
{
    ImageDestinationOptions options;
    options.lossyCompressionQuality = quality;
    return options;
}

ImageDestinationOptions tiffOptions()
{
    ImageDestinationOptions options;
    options.tiffCompression = lzwCompression;
    return options;
}

std::optional<Image> bitmapOf(const DisplayImage& image)
{
    // Asks for the bitmap over the image's full size, starting at the origin.
    return image.cgImage(platform::Rect(platform::Point::zero(), image.size()));
}

} // namespace

std::optional<QByteArray> data(const Image& image, ImageExportFormat format,
                               const std::optional<ImageDestinationOptions>& options)
{
    // Shared with the destination, which writes into it, so the buffer can still be read here
    // after finalize.
    const auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    // The 1 is the number of images the file will hold, matching the single addImage call below.
    auto destination = platform::ImageDestination::create(bytes, format.cgType().toStdString(), 1, options);
    if (!destination)
        return std::nullopt;
    destination->addImage(image, options);
    // The bytes are used only after finalize succeeds; before that the file may be incomplete.
    if (!destination->finalize())
        return std::nullopt;
    // QByteArray copies the bytes, so the result does not depend on the vector, which is released
    // on return.
    return QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

std::optional<QByteArray> data(const Image& image, ImageExportFormat format)
{
    switch (format) {
    case ImageExportFormat::png: return data(image, format, std::nullopt);
    case ImageExportFormat::jpg: return data(image, format, jpegOptions(1.0));
    // Goes through tiffData so that the LZW options are chosen in one place.
    case ImageExportFormat::tiff: return tiffData(image);
    case ImageExportFormat::heic: return data(image, format, std::nullopt);
    }
    // Reached only if the format holds a value outside its enumeration.
    return std::nullopt;
}

std::optional<QByteArray> jpegData(const Image& image, double quality)
{
    return data(image, ImageExportFormat::jpg, jpegOptions(quality));
}

std::optional<QByteArray> pngData(const Image& image)
{
    return data(image, ImageExportFormat::png, std::nullopt);
}

std::optional<QByteArray> tiffData(const Image& image)
{
    return data(image, ImageExportFormat::tiff, tiffOptions());
}

std::optional<QByteArray> heicData(const Image& image)
{
    return data(image, ImageExportFormat::heic, std::nullopt);
}

std::optional<QByteArray> data(const DisplayImage& image, ImageExportFormat format)
{
    const auto bitmap = bitmapOf(image);
    // A missing bitmap skips encoding and gives nullopt.
    return bitmap ? data(*bitmap, format) : std::nullopt;
}

std::optional<QByteArray> jpegData(const DisplayImage& image)
{
    return data(image, ImageExportFormat::jpg);
}

std::optional<QByteArray> pngData(const DisplayImage& image)
{
    return data(image, ImageExportFormat::png);
}

std::optional<QByteArray> tiffData(const DisplayImage& image)
{
    return data(image, ImageExportFormat::tiff);
}

std::optional<QByteArray> heicData(const DisplayImage& image)
{
    return data(image, ImageExportFormat::heic);
}

} // namespace corvane
