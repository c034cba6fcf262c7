#pragma once

#include "Platform/foundation/AffineTransform.h"
#include "Platform/foundation/Rect.h"
#include "Platform/imaging/ImageColor.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

class Image;
class ImageRecipeNode;

// A lazy image: a description of how to compute pixels (sources, transforms,
// crops, filters, composites) and its extent, the rectangle where it has
// pixels, in y-up coordinates whose origin may be negative or fractional.
// Building a recipe does no pixel work; a `RenderContext` computes the pixels
// of a rectangle when asked. Pixels are float RGBA with premultiplied alpha,
// colours as stored (sRGB-encoded, never linearised).
//
// Recipes are immutable values that share their steps, so copies are cheap
// and any thread may use them. `isSameRecipe` tells whether two copies are
// the very same recipe object, not merely equal steps.
class ImageRecipe {
public:
    // The empty image: no pixels, a null extent.
    ImageRecipe();
    // The bitmap's pixels, extent (0, 0, width, height); rows run downwards
    // from the top of the extent. The pixels are shared, not copied.
    explicit ImageRecipe(const Image& image);

    // The first image of a file, read lazily: only the header is read here,
    // the pixels when a rendering needs them (streamed where the file format
    // allows). Embedded colour profiles are converted to sRGB; the EXIF
    // orientation is not applied. Pixels keep the file's depth: 16-bit PNG
    // and TIFF stay 16-bit, and camera raw files are developed at 16 bits.
    // None when the file is not an image of an accepted format or is too large.
    static std::optional<ImageRecipe> contentsOf(const std::filesystem::path& path);
    // An image of infinite extent filled with one colour.
    static ImageRecipe filled(const ImageColor& color);

    Rect extent() const;
    bool isSameRecipe(const ImageRecipe& other) const { return node == other.node; }

    // The image moved by `transform`: its extent becomes the bounding box of
    // the transformed extent. The identity gives this image itself; a
    // transform that cannot be inverted gives the empty image.
    ImageRecipe transformed(const AffineTransform& transform) const;
    // The part of the image inside `rectangle`, in place (not moved to the
    // origin); this image itself when the rectangle holds its whole extent.
    ImageRecipe cropped(const Rect& rectangle) const;
    // This image over `background` (source-over with premultiplied alpha).
    ImageRecipe compositedOver(const ImageRecipe& background) const;

    // Changes `count` pixels in place: four floats each, red, green, blue and
    // alpha, the colours not multiplied by alpha.
    using ColorFunction = std::function<void(float* rgba, int count)>;
    // Every pixel through `function`, each on its own, when the image is
    // rendered. Outside the extent the image stays transparent, even where
    // the function makes pixels opaque.
    ImageRecipe applyingColorFunction(ColorFunction function) const;

private:
    friend class ImageRecipeAccess;
    explicit ImageRecipe(std::shared_ptr<const ImageRecipeNode> node_) : node(std::move(node_)) {}

    std::shared_ptr<const ImageRecipeNode> node;
};

} // namespace platform
