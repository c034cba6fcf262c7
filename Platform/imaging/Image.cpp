#include "Platform/imaging/Image.h"

#include <QtCore/QtGlobal>

#include <utility>

namespace platform {

Image::Image(Bitmap bitmap) : pixels(std::make_shared<const Bitmap>(std::move(bitmap)))
{
    Q_ASSERT(!pixels->isEmpty());
}

} // namespace platform
