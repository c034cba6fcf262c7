#pragma once

#include "Platform/imaging/Bitmap.h"

#include <functional>
#include <memory>

namespace platform {

// A decoded, immutable image: the bitmap a reader or a drawing context gives.
// Copies share the pixels, so passing an image around never copies them;
// `isSameObject` tells whether two copies share the very same pixels, which is
// cheaper than comparing them.
//
// Lazy processing chains (scaling, filters) live elsewhere and take an image
// as their source; this type is only ever a finished bitmap.
class Image {
public:
    // The bitmap must not be empty.
    explicit Image(Bitmap bitmap);
    // The same; `release` is given the bitmap back once the last copy of the
    // image goes, on the thread that drops it.
    Image(Bitmap bitmap, std::function<void(Bitmap)> release);

    int width() const { return pixels->width; }
    int height() const { return pixels->height; }
    const Bitmap& bitmap() const { return *pixels; }

    bool isSameObject(const Image& other) const { return pixels == other.pixels; }

private:
    std::shared_ptr<const Bitmap> pixels;
};

} // namespace platform
