/*
 * Builds lazy images as graphs of shared, immutable nodes. Bitmaps, files and plain colours become
 * source nodes, and transforms, crops and composites wrap the nodes of existing recipes. File
 * sources read the header at once and store a function that decodes later, passing its pixels
 * through `sourcePixels`. Failures therefore show up in two ways: `contentsOf` returns none, while
 * a decoding function throws `vips::VError` during a rendering.
 */
#include "Platform/imaging/ImageRecipe.h"

#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImagingRuntime.h"
#include "Platform/imaging/PixelVectors.h"
#include "Platform/imaging/internal/CameraRawDecoder.h"
#include "Platform/imaging/internal/ImageLoader.h"
#include "Platform/imaging/internal/ImageRecipeAccess.h"
#include "Platform/imaging/internal/ImageRecipeConstantNode.h"
#include "Platform/imaging/internal/ImageRecipeCropNode.h"
#include "Platform/imaging/internal/ImageRecipePixelPass.h"
#include "Platform/imaging/internal/ImageRecipeRasterNode.h"
#include "Platform/imaging/internal/ImageRecipeTransformNode.h"
#include "Platform/imaging/internal/ImagingFailure.h"

#include <vips/vips8>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using vips::VImage;

namespace platform {

namespace {

// One shared node serves all empty images, so two default recipes, or the results of two failed
// transforms, count as the same recipe.
std::shared_ptr<const ImageRecipeNode> emptyNode()
{
    static const auto empty = std::make_shared<const ImageRecipeConstantNode>(std::array<double, 4>{}, Rect::null());
    return empty;
}

// Wraps the bitmap's bytes without copying; the image's pixels stay alive
// as long as the library holds the wrapper.
VImage wrappedBitmap(const Image& image)
{
    const Bitmap& bitmap = image.bitmap();
    // The library measures a wrapped image in whole pixels of 4 bytes. With width 3, rows 16 bytes
    // apart make a stride of 4 pixels, but rows 14 bytes apart do not divide and must be copied.
    const bool padded = bitmap.bytesPerRow % 4 != 0;
    const Bitmap* pixels = &bitmap;
    // The wrapper will read at the address taken from `image`, so this relies on a copied `Image`
    // sharing the same bitmap.
    auto keeper = std::make_unique<Image>(image);
    std::unique_ptr<Bitmap> compact;
    if (padded) {
        // Rows that are not a whole number of pixels apart cannot be wrapped.
        compact = std::make_unique<Bitmap>(bitmap.width, bitmap.height, bitmap.layout);
        for (int y = 0; y < bitmap.height; ++y)
            std::memcpy(compact->row(y), bitmap.row(y), static_cast<std::size_t>(bitmap.width) * 4);
        pixels = compact.get();
    }
    const int stride = static_cast<int>(pixels->bytesPerRow / 4);
    VImage wrapped = VImage::new_from_memory(const_cast<std::uint8_t*>(pixels->bytes.data()), pixels->bytes.size(),
        stride, pixels->height, 4, VIPS_FORMAT_UCHAR);
    struct Keeper {
        std::unique_ptr<Image> image;
        std::unique_ptr<Bitmap> compact;
    };
    // The signal handler owns this from here on and frees it when the library closes the image.
    // Moving the pointers does not move the pixels, so the wrapped address stays valid.
    auto* kept = new Keeper{std::move(keeper), std::move(compact)};
    g_signal_connect(wrapped.get_image(), "postclose",
        G_CALLBACK(+[](VipsImage*, gpointer data) { delete static_cast<Keeper*>(data); }), kept);
    // Cuts off the padding pixels at the row ends. The cut image holds a reference to the wrapped
    // one, which keeps the pixels alive.
    if (stride != bitmap.width)
        wrapped = wrapped.extract_area(0, 0, bitmap.width, bitmap.height);
    if (bitmap.layout == BitmapLayout::rgba)
        return wrapped;
    // Puts the bands in RGBA order; bytes stored as blue, green, red, alpha would have the indices
    // 2, 1, 0, 3.
    const auto [red, green, blue, alpha] = rgbaByteIndices(bitmap.layout);
    return VImage::bandjoin(std::vector<VImage>{wrapped.extract_band(red), wrapped.extract_band(green),
        wrapped.extract_band(blue), wrapped.extract_band(alpha)});
}

// Decoded file pixels -> sRGB: RGB in the file's own depth, or float RGBA with
// premultiplied alpha when the file has an alpha channel.
VImage sourcePixels(VImage image)
{
    const bool sixteenBit = image.format() == VIPS_FORMAT_USHORT;
    image = ImageLoader::convertedToSrgb(image, sixteenBit ? 16 : 8);
    const VipsInterpretation wanted = sixteenBit ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB;
    if (image.interpretation() != wanted && image.interpretation() != VIPS_INTERPRETATION_sRGB
        && image.interpretation() != VIPS_INTERPRETATION_RGB16)
        image = image.colourspace(wanted);
    // Channels past the fourth are dropped, and the fourth then counts as alpha.
    if (image.bands() > 4)
        image = image.extract_band(0, VImage::option()->set("n", 4));
    // Two bands mean grey with alpha. This has to be settled before the grey band is tripled
    // below, which changes the band count.
    const bool hasAlpha = image.bands() == 4 || image.bands() == 2;
    if (image.bands() < 3) {
        const VImage grey = image.extract_band(0);
        image = hasAlpha ? VImage::bandjoin(std::vector<VImage>{grey, grey, grey, image.extract_band(1)})
                         : VImage::bandjoin(std::vector<VImage>{grey, grey, grey});
    }
    if (!hasAlpha)
        return image;
    // Read from the format after conversion; formats other than 8-bit and 16-bit integers are
    // taken as already running from 0 to 1.
    const double maximum = image.format() == VIPS_FORMAT_USHORT ? 65535.0
        : image.format() == VIPS_FORMAT_UCHAR                   ? 255.0
                                                                : 1.0;
    // An 8-bit red of 204 with alpha 51 becomes 0.8 and 0.2, then 0.16 premultiplied. Without
    // `max_alpha` the library could take 255 as full alpha and turn the colours almost black.
    return image.linear(1 / maximum, 0).premultiply(VImage::option()->set("max_alpha", 1.0)).cast(VIPS_FORMAT_FLOAT);
}

// A camera raw frame developed at 16 bits a sample, so later adjustments
// work from the sensor's finer steps rather than from 8-bit levels.
std::shared_ptr<const ImageRecipeRasterNode> cameraRawNode(const std::filesystem::path& path)
{
    const auto header = CameraRawDecoder::readHeader(path);
    if (!header) {
        ImagingFailure::record("the camera raw file cannot be read");
        return nullptr;
    }
    // Checked on the header alone, so an oversized frame is refused before any memory goes into
    // developing it.
    if (!ImagingRuntime::withinPixelLimit(header->width, header->height)) {
        ImagingFailure::record("larger than the image size frames may have");
        return nullptr;
    }
    // Both arguments are ignored: each evaluation develops the whole frame at full size.
    return std::make_shared<const ImageRecipeRasterNode>(
        [path](bool, int) {
            const auto pixels = CameraRawDecoder::decode(path, false, 16);
            if (!pixels)
                throw vips::VError("the camera raw file cannot be developed");
            // Copied because `pixels` is gone when this function returns, while the library may
            // read the image later.
            VipsImage* copied = vips_image_new_from_memory_copy(pixels->rgb.data(), pixels->rgb.size(), pixels->width,
                pixels->height, 3, VIPS_FORMAT_USHORT);
            if (copied == nullptr)
                throw vips::VError();
            VImage image(copied);
            // An image made from plain memory has no colour meaning; the tag marks the samples as
            // 16-bit RGB for `sourcePixels`.
            image.set("interpretation", VIPS_INTERPRETATION_RGB16);
            return sourcePixels(image);
        },
        header->width, header->height);
}

} // namespace

ImageRecipe::ImageRecipe() : node(emptyNode())
{
}

ImageRecipe::ImageRecipe(const Image& image)
{
    ImagingRuntime::ensureStarted();
    const VImage wrapped = wrappedBitmap(image);
    // The function holds the wrapper, so the bitmap lives as long as a recipe still uses this
    // node.
    node = std::make_shared<const ImageRecipeRasterNode>(
        [wrapped](bool, int) { return wrapped; }, image.width(), image.height());
}

std::optional<ImageRecipe> ImageRecipe::contentsOf(const std::filesystem::path& path)
{
    ImagingRuntime::ensureStarted();
    // Drops the reason left by an earlier call, so that a reason read afterwards belongs to this
    // file.
    ImagingFailure::clear();
    if (const auto reason = ImageLoader::unreadableFileReason(path)) {
        ImagingFailure::record(*reason);
        return std::nullopt;
    }
    // Decided by extension before a loader is looked for; a raw file that fails here is not tried
    // with the other loaders.
    if (CameraRawDecoder::hasCameraRawExtension(path)) {
        auto raw = cameraRawNode(path);
        return raw ? std::optional<ImageRecipe>(ImageRecipe(std::move(raw))) : std::nullopt;
    }
    const auto loader = ImageLoader::acceptedLoader(path);
    const auto header = loader ? ImageLoader::open(*loader, path) : std::nullopt;
    if (!header)
        return std::nullopt;
    if (!ImagingRuntime::withinPixelLimit(header->width(), header->height())) {
        ImagingFailure::record("larger than the image size frames may have");
        return std::nullopt;
    }
    // Drawn in tiles, a cut-short PNG may come out with black rows instead
    // of failing, as when it is read whole (`ImageSource`).
    if (ImageLoader::refusedAsCutShortPng(*loader, path))
        return std::nullopt;
    // The stored function keeps only the path and this flag and opens the file again on
    // evaluation, so the file must still be there when a rendering runs.
    const bool jpeg = *loader == "jpegload";
    return ImageRecipe(std::make_shared<const ImageRecipeRasterNode>(
        [path, jpeg](bool topToBottom, int shrink) {
            // JPEG files decode through our reader, at the scale asked for.
            if (jpeg) {
                // The decoder stops after the last row a rendering needs: a
                // cut below a crop must fail all the same. A file without an
                // end marker fails here; a scan cut short before one fails
                // when the rendering reads the rest of the data.
                if (const auto cutShort = ImageLoader::cutShortJpegReason(path))
                    throw vips::VError(*cutShort);
                // Only this branch uses `shrink`; other formats decode at full size.
                const auto decoded = ImageLoader::open("jpegload", path, shrink);
                if (!decoded)
                    throw vips::VError(ImagingFailure::reason());
                // The decoder delivers rows in order, so a rendering that jumps about needs the
                // whole image in memory first.
                return sourcePixels(topToBottom ? *decoded : decoded->copy_memory());
            }
            // A damaged or cut-short frame is an error, not a grey patch.
            return sourcePixels(VImage::new_from_file(path.c_str(),
                VImage::option()
                    ->set("access", topToBottom ? VIPS_ACCESS_SEQUENTIAL : VIPS_ACCESS_RANDOM)
                    ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)));
        },
        header->width(), header->height()));
}

// Stored premultiplied, as nodes expect: red 1 at alpha 0.5 becomes (0.5, 0, 0, 0.5).
ImageRecipe ImageRecipe::filled(const ImageColor& color)
{
    return ImageRecipe(std::make_shared<const ImageRecipeConstantNode>(
        std::array<double, 4>{
            color.red * color.alpha, color.green * color.alpha, color.blue * color.alpha, color.alpha},
        Rect::infinite()));
}

Rect ImageRecipe::extent() const
{
    return node->extent();
}

ImageRecipe ImageRecipe::transformed(const AffineTransform& transform) const
{
    if (transform.isIdentity())
        return *this;
    // Zero means the plane collapses to a line or point and has no inverse: a = 1, b = 2, c = 2, d
    // = 4 gives 4 - 4 = 0.
    const double determinant = transform.a * transform.d - transform.b * transform.c;
    // A NaN among a, b, c and d also makes the determinant NaN; tx and ty do not enter into it and
    // need their own test.
    if (determinant == 0 || !std::isfinite(determinant) || !std::isfinite(transform.tx) || !std::isfinite(transform.ty))
        return {};
    // A plain colour without edges looks the same after any invertible transform. Infinite extent
    // alone is not enough, since a composite over such a colour is infinite too but has content
    // that moves.
    if (extent().isInfinite() && dynamic_cast<const ImageRecipeConstantNode*>(node.get()) != nullptr)
        return *this;
    return ImageRecipe(std::make_shared<const ImageRecipeTransformNode>(node, transform));
}

ImageRecipe ImageRecipe::cropped(const Rect& rectangle) const
{
    const Rect standard = rectangle.standardized();
    if (standard.contains(extent()))
        return *this;
    // Serves only to detect that nothing is left; the node receives the full rectangle.
    const Rect kept = extent().intersection(standard);
    if (kept.isNull() || kept.isEmpty())
        return {};
    return ImageRecipe(std::make_shared<const ImageRecipeCropNode>(node, standard));
}

// The result covers both extents, since either image may show where the other has no pixels.
ImageRecipe ImageRecipe::compositedOver(const ImageRecipe& background) const
{
    // Premultiplied source-over: result = source + background x (1 - source alpha).
    return ImageRecipeAccess::withPixelOperation(
        {*this, background}, 0,
        [](const std::vector<VImage>& pixels) {
            return ImageRecipePixelPass::run(pixels, [](std::span<const float* const> in, float* out, int count) {
                for (int i = 0; i < 4 * count; i += 4) {
                    const pixelVectors::Floats source = pixelVectors::load(in[0] + i);
                    // Alpha follows the same formula as the colours: (0.4, 0, 0, 0.5) over opaque
                    // blue (0, 0, 1, 1) leaves a rest of 0.5 and gives (0.4, 0, 0.5, 1).
                    const float rest = 1 - source[3];
                    pixelVectors::store(out + i, source + pixelVectors::load(in[1] + i) * rest);
                }
            });
        },
        extent().united(background.extent()));
}

ImageRecipe ImageRecipe::applyingColorFunction(ColorFunction function) const
{
    // The limit must wrap the function: applied first, it could not hold back pixels that the
    // function makes opaque outside the extent.
    return ImageRecipeAccess::limitedToExtent(ImageRecipeAccess::withColorFunction(*this, std::move(function)));
}

} // namespace platform
