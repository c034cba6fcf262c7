#include "Vellora/app/common/QtImage.h"

namespace vellora {

QImage qtImage(const platform::Image& image)
{
    const platform::Bitmap& bitmap = image.bitmap();
    const auto bytesPerLine = static_cast<qsizetype>(bitmap.bytesPerRow);
    switch (bitmap.layout) {
    case platform::BitmapLayout::rgba:
        return QImage(bitmap.bytes.data(), bitmap.width, bitmap.height, bytesPerLine, QImage::Format_RGBA8888_Premultiplied).copy();
    case platform::BitmapLayout::bgra:
        return QImage(bitmap.bytes.data(), bitmap.width, bitmap.height, bytesPerLine, QImage::Format_ARGB32_Premultiplied).copy();
    case platform::BitmapLayout::argb:
        break;
    }
    const auto channels = platform::rgbaByteIndices(bitmap.layout);
    QImage converted(bitmap.width, bitmap.height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* from = bitmap.row(y);
        uchar* to = converted.scanLine(y);
        for (int x = 0; x < bitmap.width; ++x, from += 4, to += 4) {
            for (std::size_t channel = 0; channel < 4; ++channel)
                to[channel] = from[channels[channel]];
        }
    }
    return converted;
}

} // namespace vellora
