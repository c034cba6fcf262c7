/*
 * Takes one frame of a timelapse from its file to a finished bitmap in three stages: load, edit,
 * render. The stages share members rather than arguments: createSourceImage fills sourceImage,
 * createEditedImage turns that into editedImage and blendedImage, and createRenderedImage draws
 * blendedImage into renderedImage. They must run in that order, as the last two return without a
 * word when their input is empty. Loading and rendering put the reason for a failure in
 * failureReason and clear it on success; editing leaves it alone.
 */
#include "Vellora/output/ImageRenderer.h"

#include "Vellora/output/EditionImaging.h"

#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/graphics/ImageReading.h"
#include "Corvane/graphics/ImageThumbailer.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/imaging/ImagingRuntime.h"

#include <algorithm>
#include <any>
#include <filesystem>
#include <utility>

namespace vellora {

namespace {

// The linear part that turns a picture stored with EXIF orientation
// `orientation` upright, in y-up coordinates.
platform::AffineTransform uprightTransform(std::int64_t orientation)
{
    switch (orientation) {
    case 2: return {-1, 0, 0, 1, 0, 0};  // mirrored left to right
    case 3: return {-1, 0, 0, -1, 0, 0}; // half a turn
    case 4: return {1, 0, 0, -1, 0, 0};  // mirrored top to bottom
    case 5: return {0, -1, -1, 0, 0, 0}; // transposed
    case 6: return {0, -1, 1, 0, 0, 0};  // a quarter turn clockwise
    case 7: return {0, 1, 1, 0, 0, 0};   // transverse
    case 8: return {0, 1, -1, 0, 0, 0};  // a quarter turn anticlockwise
    // Orientation 1 and any value outside 2 to 8 leave the picture as stored.
    default: return platform::AffineTransform::identity();
    }
}

// The image turned upright with its extent back at the origin, where every
// source image starts, thumbnail or full size.
platform::ImageRecipe upright(const platform::ImageRecipe& image, std::int64_t orientation)
{
    const platform::AffineTransform turn = uprightTransform(orientation);
    if (turn.isIdentity())
        return image;
    const platform::ImageRecipe turned = image.transformed(turn);
    const platform::Rect extent = turned.extent();
    // The turn is about the origin and can leave the picture at negative coordinates. With
    // orientation 6, a 400 by 300 picture comes to span x 0 to 300 and y -400 to 0, so it moves up
    // by 400.
    return turned.transformed(platform::AffineTransform::translation(-extent.minX(), -extent.minY()));
}

// A picture without metadata or without the orientation key counts as upright (1). The value must
// be held as exactly std::int64_t, or the any_cast throws.
std::int64_t exifOrientation(const QUrl& url)
{
    const auto properties = corvane::images::metadata(url);
    if (!properties)
        return 1;
    const auto found = properties->find(platform::imagePropertyKey::orientation);
    return found == properties->end() ? 1 : std::any_cast<std::int64_t>(found->second);
}

// Call it straight after the imaging call that failed, since it quotes the runtime's last failure.
std::string failureOf(const TimelapseFrame& frame)
{
    return frame.url().toLocalFile().toStdString() + ": " + platform::ImagingRuntime::lastFailureReason();
}

} // namespace

ImageRenderer::ImageRenderer(std::shared_ptr<const platform::RenderContext> context_) : context(std::move(context_))
{
}

std::optional<TimelapseFrame> ImageRenderer::frame() const
{
    return corvane::safe(frames.vector(), index);
}

void ImageRenderer::createSourceImage()
{
    // A size of 1920 by 1080 asks for a thumbnail of at most 1920; with neither side above zero
    // the frame is loaded at full size.
    const double largerSide = std::max(imageSize.width, imageSize.height);
    if (largerSide > 0)
        loadSourceImage(largerSide);
    else
        loadSourceImage();
}

void ImageRenderer::loadSourceImage(double maximumPixelSize)
{
    const std::optional<TimelapseFrame> current = frame();
    if (!current)
        return;
    corvane::ImageThumbailer thumbnailer;
    // The thumbnailer turns the picture itself, so upright must not be applied to its result as
    // well.
    thumbnailer.applyExifTransform = true;
    thumbnailer.alwaysCreateImage = true;
    thumbnailer.maximumPixelSize = maximumPixelSize;
    const std::optional<platform::Image> thumbnail = thumbnailer.thumbnail(current->url());
    if (!thumbnail) {
        failureReason = failureOf(*current);
        return;
    }
    failureReason.clear();
    sourceImage = platform::ImageRecipe(*thumbnail);
}

void ImageRenderer::loadSourceImage()
{
    const std::optional<TimelapseFrame> current = frame();
    if (!current)
        return;
    const QUrl& url = current->url();
    const auto image = url.isLocalFile()
        ? platform::ImageRecipe::contentsOf(platform::filePath(url))
        : std::nullopt;
    if (!image) {
        // A URL that is not local has no file path for failureOf to name and no imaging call was
        // made, so the URL itself is reported.
        failureReason = url.isLocalFile() ? failureOf(*current) : url.toString().toStdString() + ": not a file";
        sourceImage.reset();
        return;
    }
    failureReason.clear();
    sourceImage = upright(*image, exifOrientation(url));
}

void ImageRenderer::createEditedImage()
{
    if (!sourceImage)
        return;
    // Edits go into a copy, so sourceImage stays as loaded and can be edited again.
    platform::ImageRecipe working = *sourceImage;
    // This one step switches both deflickering, here on the unedited source, and blending, at the
    // end. Without an applyer for the chosen method, or without a result from it, the picture goes
    // on unchanged.
    if (steps.contains(Step::contentEncoding())) {
        if (std::unique_ptr<ImageDeflickeringApplyer> corrector = makeApplyer(edition.imageDeflickering.method)) {
            corrector->ciContext = context;
            corrector->inputImage = *sourceImage;
            corrector->originalLuminance = originalLuminance;
            corrector->expectedLuminance = expectedLuminance;
            if (std::optional<platform::ImageRecipe> corrected = corrector->perform())
                working = std::move(*corrected);
        }
    }
    if (steps.contains(Step::imageOrientation()))
        working = applyOrientationFilter(edition.imageTransform, working);
    // The crop works on the already oriented picture; before the orientation it would cut out a
    // different area.
    if (steps.contains(Step::imageCrop()))
        working = applyCropFilter(edition.imageTransform, working);
    if (steps.contains(Step::colorAdjustments()))
        working = applyFilters(edition.colorAdjustment, working, index);
    // Kept before blending, so editedImage holds this frame's own edits alone; without blending,
    // blendedImage equals it.
    editedImage = working;
    if (steps.contains(Step::contentEncoding())) {
        if (std::unique_ptr<ImageBlendingApplyer> blender = makeApplyer(edition.imageBlending.method)) {
            blender->ciContext = context;
            blender->inputImage = working;
            blender->windowLength = edition.imageBlending.window;
            blender->windowStack = blendingWindow;
            if (std::optional<platform::ImageRecipe> blended = blender->perform())
                working = std::move(*blended);
        }
    }
    blendedImage = working;
}

void ImageRenderer::createRenderedImage()
{
    if (!blendedImage)
        return;
    // The bitmap covers the recipe's own extent, whatever size and origin the edits left it.
    std::optional<platform::Bitmap> bitmap = context->createBitmap(*blendedImage, blendedImage->extent());
    if (!bitmap) {
        failureReason = frame() ? failureOf(*frame()) : platform::ImagingRuntime::lastFailureReason();
        return;
    }
    failureReason.clear();
    renderedImage = platform::Image(std::move(*bitmap));
}

} // namespace vellora
