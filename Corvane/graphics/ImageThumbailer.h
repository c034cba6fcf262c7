#pragma once

#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImageSourceOptions.h"

#include <QtCore/QByteArray>
#include <QtCore/QUrl>

#include <optional>

namespace corvane {

// How frames are read: a thumbnail made from the full image (never an
// embedded preview), at most `maximumPixelSize` on its longer side, never
// enlarged, and by default turned upright by the EXIF orientation.
struct ImageThumbailer {
    bool applyExifTransform = true;
    double maximumPixelSize = 1000000;
    bool alwaysCreateImage = true;

    // The reading options made from the three fields.
    platform::ImageSourceOptions coreImageDictionary() const;

    std::optional<platform::Image> thumbnail(const QUrl& url) const;
    std::optional<platform::Image> thumbnail(const QByteArray& data) const;
};

} // namespace corvane
