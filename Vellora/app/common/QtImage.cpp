#include "Vellora/app/common/QtImage.h"

#include <QtCore/QSysInfo>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vellora {

namespace {

// The format in which Qt reads the layout's bytes as they stand, if there is one.
std::optional<QImage::Format> sharedFormat(platform::BitmapLayout layout)
{
    switch (layout) {
    case platform::BitmapLayout::rgba:
        return QImage::Format_RGBA8888_Premultiplied;
    case platform::BitmapLayout::bgra:
        // Qt's 32-bit formats hold a pixel as one word: blue first in memory only on little-endian machines.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            return QImage::Format_ARGB32_Premultiplied;
        return std::nullopt;
    case platform::BitmapLayout::argb:
        return std::nullopt;
    }
    return std::nullopt;
}

QImage sharingImage(const platform::Bitmap& bitmap, QImage::Format format)
{
    return QImage(bitmap.bytes.data(), bitmap.width, bitmap.height, static_cast<qsizetype>(bitmap.bytesPerRow), format);
}

// The pixels reordered into red, green, blue, alpha, for a layout Qt has no format for.
QImage reorderedImage(const platform::Bitmap& bitmap)
{
    QImage converted(bitmap.width, bitmap.height, QImage::Format_RGBA8888_Premultiplied);
    const auto channels = platform::rgbaByteIndices(bitmap.layout);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* from = bitmap.row(y);
        uchar* to = converted.scanLine(y);
        for (int x = 0; x < bitmap.width * 4; x += 4) {
            for (std::size_t channel = 0; channel < 4; ++channel)
                to[x + static_cast<int>(channel)] = from[x + channels[channel]];
        }
    }
    return converted;
}

} // namespace

QImage qtImage(const platform::Image& image)
{
    const platform::Bitmap& bitmap = image.bitmap();
    if (const auto format = sharedFormat(bitmap.layout))
        return sharingImage(bitmap, *format).copy();
    return reorderedImage(bitmap);
}

QImage borrowedQtImage(const platform::Bitmap& bitmap)
{
    if (const auto format = sharedFormat(bitmap.layout))
        return sharingImage(bitmap, *format);
    return reorderedImage(bitmap);
}

} // namespace vellora
