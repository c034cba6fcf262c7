#pragma once

#include "Platform/foundation/Rect.h"
#include "Platform/foundation/Size.h"
#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImageProperties.h"
#include "Platform/imaging/ImageSourceOptions.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace corvane {

// The pixel size and bounds of a decoded image.
platform::Size size(const platform::Image& image);
platform::Rect rect(const platform::Image& image);

// Reading images, thumbnails and header properties from files (local file
// URLs) and from memory. Nothing is cached between calls and nothing is
// reported: anything unreadable gives none.
namespace images {

// The application's image resource of that name (a PNG, JPEG, TIFF or HEIC
// file among the main bundle's resources).
std::optional<platform::Image> named(const QString& name);

// The whole image as stored (its EXIF orientation is not applied).
std::optional<platform::Image> image(const QUrl& url);
std::optional<platform::Image> image(const QByteArray& data);

// A thumbnail made with exactly the given options (none: empty options, so the
// image's own size, as stored).
std::optional<platform::Image> thumbnail(const QByteArray& data,
                                         const std::optional<platform::ImageSourceOptions>& options = std::nullopt);
std::optional<platform::Image> thumbnail(const QUrl& url,
                                         const std::optional<platform::ImageSourceOptions>& options = std::nullopt);

// The header properties of the image; no pixel is decoded.
std::optional<platform::ImageProperties> metadata(const QUrl& url);
std::optional<platform::ImageProperties> metadata(const QByteArray& data);

// The pixel size recorded in the properties: both "PixelWidth" and
// "PixelHeight" must hold integers.
std::optional<platform::Size> imageSize(const std::optional<platform::ImageProperties>& properties);
std::optional<platform::Size> imageSize(const QUrl& url);
std::optional<platform::Size> imageSize(const QByteArray& data);

// The pixel size as displayed: width and height swap for the EXIF
// orientations that turn the picture a quarter turn (5 to 8).
std::optional<platform::Size> orientedImageSize(const std::optional<platform::ImageProperties>& properties);
std::optional<platform::Size> orientedImageSize(const QUrl& url);
std::optional<platform::Size> orientedImageSize(const QByteArray& data);

} // namespace images

} // namespace corvane
