/*
 * Measures the memory needed to build and render eight edited 16-megapixel JPEG frames at the same
 * time. Each recipe is opened from the file, passed through edited() and fitted(), and then
 * rendered on a thread of its own. The work happens in a child process that reports through its
 * exit code, because a peak reading also counts whatever the process did earlier.
 */
#include "Platform/imaging/ImageFilter.h"
#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/ImagingRuntime.h"
#include "Platform/imaging/RenderContext.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using platform::ImageFilter;
using platform::ImageFilterValue;
using platform::ImageRecipe;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's shadow memory and quarantine inflate the resident
// size; there the renders are still checked, the peak is not.
constexpr long residentLimitMegabytes = 1L << 20;
#else
// One frame held as four floats per pixel takes 4896 * 3264 * 16 bytes, about 244 MB, so eight
// full-size copies would go far past this.
constexpr long residentLimitMegabytes = 400;
#endif

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory is
// freed, so differences show only growth of the peak.
long peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

ImageRecipe withFilter(
    const ImageRecipe& image, const char* name, std::vector<std::pair<const char*, ImageFilterValue>> parameters)
{
    auto filter = ImageFilter::named(name);
    filter->setValue(ImageFilter::inputImageKey, image);
    for (auto& [key, value] : parameters)
        filter->setValue(key, std::move(value));
    return *filter->outputImage();
}

// The nine adjustments of a frame, none at its neutral value.
ImageRecipe edited(const ImageRecipe& frame)
{
    const platform::Rect e = frame.extent();
    ImageRecipe image = withFilter(frame, "CICrop",
        {{"inputRectangle",
            std::vector<double>{
                e.minX() + 0.05 * e.width(), e.minY() + 0.05 * e.height(), 0.9 * e.width(), 0.9 * e.height()}}});
    // A filter at neutral values returns its input itself, so a neutral value here would quietly
    // drop a step from the load.
    image = withFilter(image, "CINoiseReduction", {{"inputNoiseLevel", 0.02}, {"inputSharpness", 0.4}});
    image = withFilter(
        image, "CIColorControls", {{"inputBrightness", 0.02}, {"inputContrast", 1.1}, {"inputSaturation", 1.2}});
    image = withFilter(image, "CIHighlightShadowAdjust", {{"inputHighlightAmount", 0.8}, {"inputShadowAmount", 0.3}});
    image = withFilter(image, "CIExposureAdjust", {{"inputEV", 0.3}});
    image = withFilter(image, "CIGammaAdjust", {{"inputPower", 0.9}});
    image = withFilter(image, "CIHueAdjust", {{"inputAngle", 0.1}});
    image = withFilter(image, "CITemperatureAndTint",
        {{"inputNeutral", std::vector<double>{6000, 5}}, {"inputTargetNeutral", std::vector<double>{6500, 0}}});
    return withFilter(image, "CISepiaTone", {{"inputIntensity", 0.2}});
}

ImageRecipe fitted(const ImageRecipe& image, double width, double height)
{
    const platform::Rect e = image.extent();
    // The smaller ratio makes the whole picture fit. The cropped 4406.4 x 2937.6 frame scales by
    // 1080 / 2937.6 to 1620 x 1080, leaving 150 clear on each side; its scaled origin of (90, 60)
    // is subtracted in the move.
    const double scale = std::min(width / e.width(), height / e.height());
    return image.transformed(platform::AffineTransform::scale(scale, scale))
        .transformed(platform::AffineTransform::translation(
            (width - e.width() * scale) / 2 - e.minX() * scale, (height - e.height() * scale) / 2 - e.minY() * scale));
}

// Runs in a process of its own, so the peak resident size is this work's.
int renderEightFramesAtOnce()
{
    platform::ImagingRuntime::ensureStarted();
    vellora_testing::TemporaryFolder folder;
    const auto path = (folder.path() / "frame.jpg").string();
    // 16 megapixels with detail in every block, so the decoder has work to do.
    const vips::VImage xyz = vips::VImage::xyz(4896, 3264);
    vips::VImage frame = ((xyz[0] * 0.05).sin() * 60 + (xyz[1] * 0.03).cos() * 60 + 128)
                             .bandjoin_const({90, 160})
                             .cast(VIPS_FORMAT_UCHAR)
                             .copy();
    // Written on one thread, so that making the file does not set the peak.
    frame.set("concurrency", 1);
    frame.jpegsave(path.c_str(), vips::VImage::option()->set("Q", 85));

    // Taken after the file is written, so that work is not charged to building the recipes.
    const long beforeBuilding = peakResidentMegabytes();
    std::vector<ImageRecipe> recipes;
    for (int i = 0; i < 8; ++i)
        recipes.push_back(fitted(edited(*ImageRecipe::contentsOf(path)), 1920, 1080));
    const long afterBuilding = peakResidentMegabytes();

    std::vector<std::thread> renders;
    std::vector<bool> rendered(recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // The index is captured by value because the loop changes it while threads run; the
        // vectors outlive the threads, which are joined below.
        renders.emplace_back([&, i] {
            const auto bitmap = platform::RenderContext(1).createBitmap(recipes[i], {0, 0, 1920, 1080});
            // The centre lies inside the fitted picture, so an opaque pixel there shows that the
            // frame was drawn.
            rendered[i] = bitmap && bitmap->pixel(960, 540)[3] == 255;
        });
    }
    for (auto& render : renders)
        render.join();
    const long peak = peakResidentMegabytes();
    std::fprintf(stderr, "before building: %ld MB; building: %ld MB more; peak with 8 renders: %ld MB\n",
        beforeBuilding, afterBuilding - beforeBuilding, peak);
    for (const bool ok : rendered) {
        if (!ok)
            return 3;
    }
    // A single frame decoded to 8-bit RGB is already about 46 MB, so growth above 16 MB would
    // point to pixels being read while building.
    if (afterBuilding - beforeBuilding > 16)
        return 2;
    return peak < residentLimitMegabytes ? 0 : 1;
}

} // namespace

TEST(ImageRecipeMemory, NineFilterRecipesOfSixteenMegapixelFramesRenderWithoutFullSizeImages)
{
    // The threadsafe style starts the test program afresh for the child instead of continuing from
    // a fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The last argument is matched against the child's stderr, so it must agree with the text
    // printed above.
    EXPECT_EXIT(std::exit(renderEightFramesAtOnce()), ::testing::ExitedWithCode(0), "peak with 8 renders");
}
