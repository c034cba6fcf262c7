#include "Vellora/app/common/QtImage.h"

#include "Corvane/graphics/ImageRedrawing.h"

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
    // Qt has no format with alpha first in memory: the image is redrawn in red, green, blue, alpha order.
    const auto redrawn = corvane::drawnCopy(image);
    return redrawn && redrawn->bitmap().layout == platform::BitmapLayout::rgba ? qtImage(*redrawn) : QImage();
}

} // namespace vellora
