/*
 * Checks the pipeline that renders an export's frames one after another, by comparing what it
 * hands out with the same frames drawn a slower way. The fixture writes small numbered pictures
 * into a temporary folder and wraps them in job data and settings; drawnAtFullSize blends at the
 * pictures' own size and fits afterwards, and meanDifference measures how far the two results lie
 * apart. The remaining tests cover a frame that cannot be loaded and a job that stops midway.
 * Calls to next follow frame order, so the tests read their results in sequence.
 */
#include "Vellora/output/ExportFramePipeline.h"

#include "Vellora/tests/output/OutputTestFixtures.h"

#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/graphics/ImageRecipeHelpers.h"
#include "testing/FrameFileName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vellora::ExportFramePipeline;
using vellora::ImageBlending;

// 120 x 90 frames with a gradient, a bar that moves from frame to frame and
// a brightness that changes, so a blend of neighbours differs from each.
platform::Image detailedFrame(int number)
{
    platform::Bitmap bitmap(120, 90);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // The bar is 11 pixels wide around x = 20 + 25 * number: frame 0 has it at 15 to 25
            // and frame 1 at 40 to 50. From frame 5 on its centre, 145, lies beyond the 120
            // columns and the frame has no bar.
            const bool bar = std::abs(x - 20 - 25 * number) < 6;
            auto* pixel = bitmap.pixel(x, y);
            pixel[0] = static_cast<std::uint8_t>(bar ? 250 : 2 * x);
            // From frame 4 on the lowest rows pass 255 and the cast wraps them: row 89 gives 178 +
            // 80 = 258, stored as 2.
            pixel[1] = static_cast<std::uint8_t>(bar ? 30 : 2 * y + 20 * number);
            pixel[2] = static_cast<std::uint8_t>((x * y + 40 * number) % 256);
            pixel[3] = 255;
        }
    }
    return platform::Image(std::move(bitmap));
}

struct PipelineTest : ::testing::Test {
    vellora_testing::TemporaryFolder folder;

    vellora::ProcessStateData job(int frameCount)
    {
        vellora::ProcessStateData data;
        std::vector<vellora::TimelapseFrame> frames;
        for (int number = 0; number < frameCount; ++number) {
            const std::string name = vellora_testing::frameFileName(number);
            frames.emplace_back(output_test::writtenFile(folder, name.c_str(), output_test::encoded(detailedFrame(number), "public.png")));
        }
        data.frames = std::move(frames);
        // A 120 x 90 frame fitted into 64 x 40 scales by 40/90 to about 53 x 40, so the fit leaves
        // strips of background at the sides and a comparison covers them too.
        data.renderingSize = platform::Size{64, 40};
        data.edition.contentEncoding.aspect = vellora::ContentEncoding::Aspect::fit;
        data.status = vellora::ProcessStateData::Status::processing;
        return data;
    }

    static ExportFramePipeline::Settings settings(const vellora::ProcessStateData& data)
    {
        ExportFramePipeline::Settings made;
        made.job = data;
        made.context = std::make_shared<const platform::RenderContext>(1);
        made.background = platform::ImageRecipe::filled(platform::ImageColor::black());
        return made;
    }
};

// Each frame blended at full size with the edited frames before it, then
// fitted and laid over the background, drawn at once.
std::vector<platform::Bitmap> drawnAtFullSize(const ExportFramePipeline::Settings& settings)
{
    const platform::Rect output{0, 0, settings.job.renderingSize->width, settings.job.renderingSize->height};
    std::vector<platform::ImageRecipe> window;
    std::vector<platform::Bitmap> frames;
    for (std::size_t index = 0; index < settings.job.frames.size(); ++index) {
        auto renderer = ExportFramePipeline::renderer(settings.job, settings.context, index);
        // The window holds the edited frames before this one, so it is handed over before the
        // image is made and the new frame joins it only afterwards; the other order would blend a
        // frame with itself.
        renderer->blendingWindow = window;
        renderer->createEditedImage();
        window.push_back(*renderer->editedImage);
        corvane::keepLast(window, settings.job.edition.imageBlending.window);
        const auto image = corvane::aspectFit(*renderer->blendedImage, output).compositedOver(settings.background->cropped(output)).cropped(output);
        frames.push_back(*settings.context->createBitmap(image, output));
    }
    return frames;
}

// Gives the mean absolute difference per channel in levels of 0 to 255. The loops run over the
// size of `a`, so `b` must be at least as large.
double meanDifference(const platform::Bitmap& a, const platform::Bitmap& b)
{
    double sum = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            for (int channel = 0; channel < 4; ++channel)
                sum += std::abs(int(a.pixel(x, y)[channel]) - int(b.pixel(x, y)[channel]));
        }
    }
    return sum / (a.width * a.height * 4);
}

TEST_F(PipelineTest, BlendingAtTheOutputSizeMatchesBlendingAtFullSize)
{
    // The average is linear, so it commutes with the fit up to rounding;
    // the lighter of two pixels only nearly does, where an edge is resampled.
    for (const auto& [method, tolerance] : {std::pair{ImageBlending::Method::average, 0.5}, std::pair{ImageBlending::Method::lighten, 1.5}}) {
        auto data = job(5);
        data.edition.imageBlending.method = method;
        data.edition.imageBlending.window = 3;
        data.edition.imageTransform.rotation = vellora::ImageTransform::Rotation::left;
        const auto pipelineSettings = settings(data);
        const auto expected = drawnAtFullSize(pipelineSettings);
        ExportFramePipeline pipeline(pipelineSettings);
        for (std::size_t index = 0; index < expected.size(); ++index) {
            const auto frame = pipeline.next();
            ASSERT_TRUE(frame && frame->bitmap) << index;
            ASSERT_EQ(frame->bitmap->width, 64);
            ASSERT_EQ(frame->bitmap->height, 40);
            EXPECT_LT(meanDifference(*frame->bitmap, expected[index]), tolerance) << "frame " << index;
            if (index > 0) {
                // The lower bound shows that the comparison can tell neighbours apart: with the
                // average, a frame must be within 0.5 of its own reference and more than 1.0 from
                // the previous one.
                EXPECT_GT(meanDifference(*frame->bitmap, expected[index - 1]), 2 * tolerance) << "frames differ: " << index;
            }
        }
        EXPECT_FALSE(pipeline.next()) << "nothing after the last frame";
    }
}

TEST_F(PipelineTest, FramesOfDifferentExtentsBlendLikeThePlayer)
{
    // The edited frames are blended where they lie and their union is fitted:
    // fitting each frame first would line up frames that do not line up.
    auto zooming = job(6);
    vellora::MotionFilter wide;
    vellora::MotionFilter close;
    close.zoom = 0.5;
    zooming.edition.colorAdjustment.motion.filters = {{0, wide}, {4, close}};
    auto mixedSizes = job(5);
    const platform::Image large = detailedFrame(7);
    platform::Bitmap small(60, 90);
    // Copies columns 30 to 89 of the larger picture, four bytes a pixel, so the narrow frame is 60
    // wide at the same height.
    for (int y = 0; y < small.height; ++y)
        std::copy_n(large.bitmap().pixel(30, y), 60 * 4, small.pixel(0, y));
    std::vector<vellora::TimelapseFrame> frames = mixedSizes.frames;
    frames[2] = vellora::TimelapseFrame(
        output_test::writtenFile(folder, "narrow.png", output_test::encoded(platform::Image(std::move(small)), "public.png")));
    mixedSizes.frames = std::move(frames);
    for (auto* data : {&zooming, &mixedSizes}) {
        data->edition.imageBlending.method = ImageBlending::Method::average;
        data->edition.imageBlending.window = 3;
        const auto pipelineSettings = settings(*data);
        const auto expected = drawnAtFullSize(pipelineSettings);
        ExportFramePipeline pipeline(pipelineSettings);
        for (std::size_t index = 0; index < expected.size(); ++index) {
            const auto frame = pipeline.next();
            ASSERT_TRUE(frame && frame->bitmap) << index;
            EXPECT_LT(meanDifference(*frame->bitmap, expected[index]), 0.01) << "frame " << index;
        }
    }
}

TEST_F(PipelineTest, FramesComeInOrderWithTheFailureOfTheirOwn)
{
    auto data = job(6);
    data.edition.imageBlending.method = ImageBlending::Method::average;
    data.edition.imageBlending.window = 2;
    std::ofstream(platform::filePath(data.frames[3].url()), std::ios::trunc) << "not an image";
    auto pipelineSettings = settings(data);
    // The encoder returns the width as text, so an encoded frame reads 64, which shows that it got
    // a bitmap of the output width.
    pipelineSettings.encoding = [](platform::Bitmap bitmap) -> std::optional<QByteArray> { return QByteArray::number(bitmap.width); };
    pipelineSettings.background.reset();
    pipelineSettings.job.edition.contentEncoding.aspect = vellora::ContentEncoding::Aspect::fill;
    ExportFramePipeline pipeline(pipelineSettings);
    using Failure = ExportFramePipeline::Frame::Failure;
    for (int index = 0; index < 3; ++index) {
        const auto frame = pipeline.next();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->failure, Failure::none) << index << ": " << frame->failureReason;
        EXPECT_EQ(frame->encoded, QByteArray("64"));
        EXPECT_FALSE(frame->bitmap) << "an encoded frame lets its pixels go";
    }
    const auto broken = pipeline.next();
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->failure, Failure::loading);
    EXPECT_NE(broken->failureReason.find("f3.png"), std::string::npos) << broken->failureReason;
}

TEST_F(PipelineTest, NothingIsHandedOutOnceTheJobStops)
{
    const auto data = job(8);
    auto pipelineSettings = settings(data);
    // The predicate refers to this flag, so the flag is declared before the pipeline and outlives
    // it.
    std::atomic<bool> processing{true};
    pipelineSettings.isProcessing = [&processing] { return processing.load(); };
    ExportFramePipeline pipeline(pipelineSettings);
    ASSERT_TRUE(pipeline.next());
    // Seven frames are left at this point, so an empty result comes from the stop and not from the
    // end of the job.
    processing = false;
    EXPECT_FALSE(pipeline.next());
}

} // namespace
