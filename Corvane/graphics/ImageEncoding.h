#pragma once

#include "Corvane/graphics/ImageExportFormat.h"
#include "Platform/imaging/DisplayImage.h"
#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImageDestinationOptions.h"

#include <QtCore/QByteArray>

#include <optional>

namespace corvane {

// The bytes of an image file in an export format; none when the format cannot
// be written here (HEIC without an HEVC encoder) or encoding fails.

std::optional<QByteArray> data(const platform::Image& image, ImageExportFormat format,
                               const std::optional<platform::ImageDestinationOptions>& options);
// With the format's own options: JPEG at quality 1, TIFF compressed with LZW.
std::optional<QByteArray> data(const platform::Image& image, ImageExportFormat format);
// `quality` from 0 (smallest) to 1 (best).
std::optional<QByteArray> jpegData(const platform::Image& image, double quality);
std::optional<QByteArray> pngData(const platform::Image& image);
std::optional<QByteArray> tiffData(const platform::Image& image);
std::optional<QByteArray> heicData(const platform::Image& image);

// The same for a displayed image's bitmap; none for an empty image. JPEG is
// written at quality 1.
std::optional<QByteArray> data(const platform::DisplayImage& image, ImageExportFormat format);
std::optional<QByteArray> jpegData(const platform::DisplayImage& image);
std::optional<QByteArray> pngData(const platform::DisplayImage& image);
std::optional<QByteArray> tiffData(const platform::DisplayImage& image);
std::optional<QByteArray> heicData(const platform::DisplayImage& image);

} // namespace corvane
