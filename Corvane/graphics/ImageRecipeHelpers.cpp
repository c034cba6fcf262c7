/*
 * Builds on image recipes by adding transforms and filters to them. The two aspect functions share
 * one path: ratios reads the extent, one ratio is chosen, and the image is scaled and then handed
 * to centered, which measures it again. The two blending functions differ only in the factors they
 * give one colour matrix. Rendering is left to createBitmap, which passes the finished recipe to a
 * context.
 */
#include "Corvane/graphics/ImageRecipeHelpers.h"

#include <string>
#include <utility>
#include <vector>

namespace corvane {

namespace {

// The scales that would make the image's extent as wide and as tall as `target`.
std::pair<double, double> ratios(const platform::ImageRecipe& image, const platform::Rect& target)
{
    // The extent needs finite, non-zero sides because both are divisors. An extent of 200 by 100
    // and a target of 100 by 100 give 0.5 and 1.
    const platform::Rect e = image.extent();
    return {target.size.width / e.size.width, target.size.height / e.size.height};
}

platform::ImageRecipe scaledAndCentered(const platform::ImageRecipe& image, const platform::Rect& target, double scale)
{
    // Scaling about the origin also moves an extent that does not start there, so centring has to
    // come second and use the scaled extent.
    return centered(image.transformed(platform::AffineTransform::scale(scale, scale)), target);
}

platform::ImageRecipe colorMatrix(const platform::ImageRecipe& image, double color, double alpha)
{
    auto filter = platform::ImageFilter::named("CIColorMatrix");
    filter->setValue(platform::ImageFilter::inputImageKey, image);
    // Each vector holds the weights of the input's red, green, blue and alpha for one output
    // channel. With color at 0.5, a red of 0.8 becomes 0.4.
    filter->setValue("inputRVector", std::vector<double>{color, 0, 0, 0});
    filter->setValue("inputGVector", std::vector<double>{0, color, 0, 0});
    filter->setValue("inputBVector", std::vector<double>{0, 0, color, 0});
    filter->setValue("inputAVector", std::vector<double>{0, 0, 0, alpha});
    filter->setValue("inputBiasVector", std::vector<double>{0, 0, 0, 0});
    // Without a filter output the image comes back unweighted.
    return filter->outputImage().value_or(image);
}

} // namespace

platform::ImageRecipe centered(const platform::ImageRecipe& image, const platform::Rect& target)
{
    const platform::Rect e = image.extent();
    // The first term lines up the origins and the second adds half the spare width. An extent at x
    // 10, 40 wide, in a target at 0, 100 wide, moves by -10 + 30 = 20 and covers 30 to 70. For an
    // image larger than the target the second term is negative, so it overhangs equally on both
    // sides.
    const double tx = (target.origin.x - e.origin.x) + (target.size.width - e.size.width) * 0.5;
    const double ty = (target.origin.y - e.origin.y) + (target.size.height - e.size.height) * 0.5;
    return image.transformed(platform::AffineTransform::translation(tx, ty));
}

platform::ImageRecipe aspectFill(const platform::ImageRecipe& image, const platform::Rect& target)
{
    const auto [widthRatio, heightRatio] = ratios(image, target);
    // For ratios 0.5 and 1 the scale is 1, so a 200 by 100 image still covers a 100 by 100 target.
    return scaledAndCentered(image, target, heightRatio < widthRatio ? widthRatio : heightRatio);
}

platform::ImageRecipe aspectFit(const platform::ImageRecipe& image, const platform::Rect& target)
{
    const auto [widthRatio, heightRatio] = ratios(image, target);
    // For ratios 0.5 and 1 the scale is 0.5, so a 200 by 100 image becomes 100 by 50.
    return scaledAndCentered(image, target, widthRatio <= heightRatio ? widthRatio : heightRatio);
}

platform::ImageRecipe withAlphaBlending(const platform::ImageRecipe& image, double factor)
{
    return colorMatrix(image, 1, factor);
}

platform::ImageRecipe withColorBlending(const platform::ImageRecipe& image, double factor)
{
    return colorMatrix(image, factor, 1);
}

platform::ImageRecipe applying(const platform::ImageRecipe& image, std::span<platform::ImageFilter> filters)
{
    platform::ImageRecipe current = image;
    for (platform::ImageFilter& filter : filters) {
        filter.setValue(platform::ImageFilter::inputImageKey, current);
        if (auto output = filter.outputImage())
            current = std::move(*output);
    }
    return current;
}

std::optional<platform::Bitmap> createBitmap(const platform::RenderContext& context, const platform::ImageRecipe& image)
{
    // Passing the extent itself renders an image that lies away from the origin without moving it
    // first.
    return context.createBitmap(image, image.extent());
}

} // namespace corvane
