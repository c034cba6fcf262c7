#include "Platform/imaging/Image.h"

#include <QtCore/QtGlobal>

#include <utility>

namespace platform {

Image::Image(Bitmap bitmap) : pixels(std::make_shared<const Bitmap>(std::move(bitmap)))
{
    Q_ASSERT(!pixels->isEmpty());
}

Image::Image(Bitmap bitmap, std::function<void(Bitmap)> release)
    : pixels(new Bitmap(std::move(bitmap)), [release = std::move(release)](const Bitmap* released) {
          // Made here as a mutable bitmap: nothing else holds it any more.
          Bitmap unused = std::move(*const_cast<Bitmap*>(released));
          delete released;
          if (release)
              release(std::move(unused));
      })
{
    Q_ASSERT(!pixels->isEmpty());
}

} // namespace platform
