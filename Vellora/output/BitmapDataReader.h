#pragma once

#include "Platform/foundation/Size.h"
#include "Platform/imaging/Image.h"

#include <QtCore/QUrl>

#include <optional>

namespace vellora {

// Image operations for measuring frames: sizes, upright thumbnails and the
// luminance of a frame, the mean BT.601 luma of its 200-pixel thumbnail.
class BitmapDataReader {
public:
    BitmapDataReader() = delete;

    // The longest side, in pixels, of the thumbnail a frame is measured on.
    static constexpr int luminanceEdge = 200;

    // The pixel size as displayed (sides swapped for the quarter-turn EXIF
    // orientations); none without a URL or for an unreadable file.
    static std::optional<platform::Size> imageSize(const std::optional<QUrl>& url);
    // The file's first picture turned upright, at most `edge` pixels on its
    // longer side, made from the full image (never an embedded preview).
    static std::optional<platform::Image> thumbnailImage(const std::optional<QUrl>& url, int edge);
    // 0.299 R + 0.587 G + 0.114 B of the channel means (0 to 1) of the image
    // drawn as 8-bit premultiplied RGBA; alpha does not enter. None for an
    // image that cannot be drawn.
    static std::optional<double> luminance(const platform::Image& image);

    // The luminance of the frame file's thumbnail. Throws a
    // `TimelapseWriterFailure`: `imageLoadingFailed` (with the file and the
    // image library's reason) when no thumbnail can be made,
    // `readingLuminanceFailed` when it cannot be measured.
    static double readLuminance(const QUrl& url);
};

} // namespace vellora
