#pragma once

#include "Corvane/graphics/CropFractions.h"
#include "Corvane/graphics/CropInsets.h"
#include "Platform/foundation/AffineTransform.h"
#include "Platform/foundation/Size.h"
#include "Platform/imaging/BitmapContext.h"
#include "Platform/imaging/CaptureVideoOrientation.h"
#include "Platform/imaging/DisplayImage.h"
#include "Platform/imaging/Image.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

// Redrawing an image into a fresh bitmap (8-bit, premultiplied, red, green,
// blue, alpha unless stated). When the bitmap cannot be made (an empty or
// oversized result) the operation prints
// "CGContext.createRGBBitmapContex cannot create context" and gives none.

namespace images {

// A transparent bitmap of that size.
std::optional<platform::Image> empty(int width, int height);
// The bitmap after `drawing` has drawn into its context.
std::optional<platform::Image> draw(int width, int height,
                                    const std::function<void(platform::BitmapContext&)>& drawing);
std::optional<platform::Image> rgbaDraw(int width, int height,
                                        const std::function<void(platform::BitmapContext&)>& drawing);
// The same with alpha first (alpha, red, green, blue).
std::optional<platform::Image> argbDraw(int width, int height,
                                        const std::function<void(platform::BitmapContext&)>& drawing);

} // namespace images

// Turned and mirrored to show upright for the EXIF orientation (1 to 8): the
// very same image for 1, none outside 1 to 8. Pixels are moved, never resampled.
std::optional<platform::Image> oriented(const platform::Image& image, int exifOrientation);
std::optional<platform::Image> rotatedLeft(const platform::Image& image);
std::optional<platform::Image> rotatedRight(const platform::Image& image);
// Undoes `oriented` with the same value.
std::optional<platform::Image> unoriented(const platform::Image& image, int exifOrientation);
// Redrawn for the way the camera was held; prints
// "NOT SUPPORTED AVCAPTUREVIDEOORIENTATION" and copies the image unchanged
// for an unknown value.
std::optional<platform::Image> oriented(const platform::Image& image,
                                        platform::CaptureVideoOrientation captureOrientation);

// Scaled to `size`, rounded to whole pixels.
std::optional<platform::Image> resizing(const platform::Image& image, platform::Size size);
// Scaled to the largest size of its own ratio inside `size`.
std::optional<platform::Image> fitting(const platform::Image& image, platform::Size size);
std::optional<platform::Image> cropping(const platform::Image& image, CropInsets insets);
std::optional<platform::Image> cropping(const platform::Image& image, CropFractions fractions);
// The same fraction of the width and of the height.
std::optional<platform::Image> cropping(const platform::Image& image, double fraction);
// Drawn through the transform into a bitmap the size of the transformed
// bounds; the bounds are not moved back to the origin.
std::optional<platform::Image> applying(const platform::Image& image, const platform::AffineTransform& transform);

std::optional<platform::Image> rgbaDrawnCopy(const platform::Image& image);
std::optional<platform::Image> drawnCopy(const platform::Image& image);
std::optional<platform::Image> argbDrawnCopy(const platform::Image& image);

// The image for display, at its own pixel size.
platform::DisplayImage nsImage(const platform::Image& image);

// The byte offset of pixel (x, y) in the image's bitmap.
std::int64_t offset(const platform::Image& image, int x, int y);

} // namespace corvane
