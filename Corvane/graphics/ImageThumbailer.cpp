#include "Corvane/graphics/ImageThumbailer.h"

#include "Platform/imaging/ImageSource.h"

#include <QtCore/QFile>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvane {

platform::ImageSourceOptions ImageThumbailer::coreImageDictionary() const
{
    platform::ImageSourceOptions options;
    options.shouldCache = false;
    options.shouldAllowFloat = true;
    options.createThumbnailWithTransform = applyExifTransform;
    options.createThumbnailFromImageAlways = alwaysCreateImage;
    options.thumbnailMaxPixelSize = maximumPixelSize;
    return options;
}

std::optional<platform::Image> ImageThumbailer::thumbnail(const QUrl& url) const
{
    if (!url.isLocalFile())
        return std::nullopt;
    const auto source =
        platform::ImageSource::create(std::filesystem::path(QFile::encodeName(url.toLocalFile()).toStdString()));
    return source ? source->thumbnail(0, coreImageDictionary()) : std::nullopt;
}

std::optional<platform::Image> ImageThumbailer::thumbnail(const QByteArray& data) const
{
    const auto source = platform::ImageSource::create(std::vector<std::uint8_t>(data.begin(), data.end()));
    return source ? source->thumbnail(0, coreImageDictionary()) : std::nullopt;
}

} // namespace corvane
