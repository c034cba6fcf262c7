#pragma once

#include "Platform/foundation/AffineTransform.h"
#include "Platform/foundation/Rect.h"
#include "Platform/imaging/Bitmap.h"
#include "Platform/imaging/Image.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>

namespace platform {

// A drawing context over a new bitmap of 8-bit premultiplied pixels, cleared
// to transparent black. User space has its origin at the bottom-left corner
// and y growing upwards, one unit a pixel. Transformations apply to what is
// drawn afterwards, the newest step first (as nested coordinate systems do).
class BitmapContext {
public:
    // None when a side is not positive or the bitmap would exceed
    // `ImagingRuntime::maximumPixelCount` pixels or cannot be allocated.
    static std::unique_ptr<BitmapContext> create(int width, int height, BitmapLayout layout = BitmapLayout::rgba);

    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    int width() const { return canvas.width(); }
    int height() const { return canvas.height(); }
    BitmapLayout layout() const { return bitmapLayout; }

    void translateBy(double x, double y);
    void rotateBy(double radians); // counter-clockwise
    void scaleBy(double sx, double sy);
    void concatenate(const AffineTransform& transform);

    // Draws the image upright into `rect` of user space, scaled to fill it.
    void drawImage(const Image& image, const Rect& rect);

    // For any other drawing, in the same user space and transformation.
    QPainter& painter() { return qpainter; }

    // A snapshot of the pixels drawn so far.
    Image makeImage() const;

private:
    BitmapContext(int width, int height, BitmapLayout layout);

    BitmapLayout bitmapLayout;
    QImage canvas;
    QPainter qpainter;
};

} // namespace platform
