/*
 * Measures how bright a frame file is, and supplies the sizes and thumbnails that go with it.
 * readLuminance chains the other steps: a small upright thumbnail is made from a local file, then
 * luminance draws it into a bitmap and averages its bytes. The helpers report failure as an empty
 * optional, and readLuminance turns that into an exception. Nothing is kept between calls.
 */
#include "Vellora/output/BitmapDataReader.h"

#include "Corvane/graphics/ImageReading.h"
#include "Corvane/graphics/ImageRedrawing.h"
#include "Corvane/graphics/ImageThumbailer.h"
#include "Platform/imaging/ImagingRuntime.h"
#include "Vellora/output/TimelapseWriterFailure.h"

#include <array>
#include <cstdint>

namespace vellora {

std::optional<platform::Size> BitmapDataReader::imageSize(const std::optional<QUrl>& url)
{
    if (!url)
        return std::nullopt;
    return corvane::images::orientedImageSize(*url);
}

std::optional<platform::Image> BitmapDataReader::thumbnailImage(const std::optional<QUrl>& url, int edge)
{
    if (!url)
        return std::nullopt;
    corvane::ImageThumbailer thumbnailer;
    thumbnailer.alwaysCreateImage = true;
    thumbnailer.applyExifTransform = true;
    thumbnailer.maximumPixelSize = edge;
    return thumbnailer.thumbnail(*url);
}

std::optional<double> BitmapDataReader::luminance(const platform::Image& image)
{
    const std::optional<platform::Image> drawn = corvane::drawnCopy(image);
    if (!drawn)
        return std::nullopt;
    const platform::Bitmap& bitmap = drawn->bitmap();
    // An empty bitmap has no mean: going on could make pixelCount zero and the division below
    // meaningless.
    if (bitmap.isEmpty() || bitmap.bytes.empty())
        return std::nullopt;
    // Per-channel histograms of the byte values, then each channel's mean.
    std::array<std::array<std::uint64_t, 256>, 4> histograms{};
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width; ++x) {
            // Bytes are counted by their position in the pixel, not by colour; the layout tells
            // which position is red, green or blue only after the means are made.
            for (std::size_t channel = 0; channel < 4; ++channel)
                ++histograms[channel][row[4 * x + static_cast<int>(channel)]];
        }
    }
    const double pixelCount = static_cast<double>(bitmap.width) * bitmap.height;
    std::array<double, 4> means{};
    for (std::size_t channel = 0; channel < 4; ++channel) {
        double sum = 0;
        // Bytes are scaled to 0 to 1 here, so a channel with half its bytes at 0 and half at 255
        // has a mean of 0.5.
        for (std::size_t value = 0; value < 256; ++value)
            sum += static_cast<double>(value) / 255.0 * static_cast<double>(histograms[channel][value]);
        means[channel] = sum / pixelCount;
    }
    const auto [red, green, blue, alpha] = platform::rgbaByteIndices(bitmap.layout);
    // The weights add up to 1, so opaque white gives 1 and opaque pure green 0.587.
    return 0.299 * means[static_cast<std::size_t>(red)] + 0.587 * means[static_cast<std::size_t>(green)]
        + 0.114 * means[static_cast<std::size_t>(blue)];
}

double BitmapDataReader::readLuminance(const QUrl& url)
{
    // The message takes the whole URL because toLocalFile() is empty for a URL that is not a local
    // file.
    if (!url.isLocalFile())
        throw TimelapseWriterFailure(TimelapseWriterError::imageLoadingFailed, url.toString().toStdString() + ": not a file");
    const std::optional<platform::Image> thumbnail = thumbnailImage(url, luminanceEdge);
    if (!thumbnail)
        throw TimelapseWriterFailure(TimelapseWriterError::imageLoadingFailed,
            url.toLocalFile().toStdString() + ": " + platform::ImagingRuntime::lastFailureReason());
    const std::optional<double> value = luminance(*thumbnail);
    if (!value)
        throw TimelapseWriterFailure(TimelapseWriterError::readingLuminanceFailed, url.toLocalFile().toStdString());
    return *value;
}

} // namespace vellora
