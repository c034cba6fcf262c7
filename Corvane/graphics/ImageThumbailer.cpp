/*
 * Turns the three settings into reading options, built afresh on each thumbnail call, and leaves
 * the reading of the file or data to the images functions.
 */
#include "Corvane/graphics/ImageThumbailer.h"

#include "Corvane/graphics/ImageReading.h"

namespace corvane {

platform::ImageSourceOptions ImageThumbailer::coreImageDictionary() const
{
    platform::ImageSourceOptions options;
    // These two options are fixed for every thumbnail, while the three below follow the fields.
    options.shouldCache = false;
    options.shouldAllowFloat = true;
    options.createThumbnailWithTransform = applyExifTransform;
    options.createThumbnailFromImageAlways = alwaysCreateImage;
    options.thumbnailMaxPixelSize = maximumPixelSize;
    return options;
}

std::optional<platform::Image> ImageThumbailer::thumbnail(const QUrl& url) const
{
    return images::thumbnail(url, coreImageDictionary());
}

std::optional<platform::Image> ImageThumbailer::thumbnail(const QByteArray& data) const
{
    return images::thumbnail(data, coreImageDictionary());
}

} // namespace corvane
