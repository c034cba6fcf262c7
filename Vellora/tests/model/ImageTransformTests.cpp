/*
 * Checks the arithmetic that turns a frame's size into the size after rotation, flip and crop,
 * first as plain doubles and then as whole pixels. applyTransform() keeps signs and rounding
 * residue, and pixelSize() removes both, so a pixel count has to go through the two in that order.
 * The remaining tests cover the crop rectangle, the toggling of the enumerations, and which
 * rendering steps a changed field makes stale.
 */
#include "Vellora/model/ImageTransform.h"

#include "Corvane/foundation/coding/JSONDecoder.h"

#include <gtest/gtest.h>

using namespace vellora;
using Transform = ImageTransform;

namespace {

Transform transform(std::optional<platform::Rect> region, Transform::CropRatio ratio, Transform::Rotation rotation = Transform::Rotation::none,
                    Transform::Flip flip = Transform::Flip::none)
{
    Transform value;
    value.cropRegion = region;
    value.cropRatio = ratio;
    value.rotation = rotation;
    value.flip = flip;
    return value;
}

} // namespace

TEST(ImageTransformTest, SizeArithmetic)
{
    struct Case {
        Transform transform;
        platform::Size expected;
    };
    const platform::Rect whole{0, 0, 1, 1};
    // Without a region the ratio has no effect, as the first case shows. With the whole frame as
    // region, the largest area of the ratio is kept: 4000 * 9 / 16 = 2250 high for 16:9, and 3000
    // * 9 / 16 = 1687.5 wide for 9:16. A flip shows as a negative size along its axis, and a
    // quarter turn swaps the sides and makes one of them negative.
    const Case cases[] = {
        {transform(std::nullopt, Transform::CropRatio::square), {4000, 3000}},
        {transform(whole, Transform::CropRatio::square), {3000, 3000}},
        {transform(whole, Transform::CropRatio::ratio16w9h), {4000, 2250}},
        {transform(whole, Transform::CropRatio::ratio9w16h), {1687.5, 3000}},
        {transform(platform::Rect{0.25, 0.25, 0.5, 0.5}, Transform::CropRatio::freeform), {2000, 1500}},
        {transform(std::nullopt, Transform::CropRatio::freeform, Transform::Rotation::none, Transform::Flip::horizontal), {-4000, 3000}},
        {transform(std::nullopt, Transform::CropRatio::freeform, Transform::Rotation::none, Transform::Flip::bothAxes), {-4000, -3000}},
        // The pure size keeps the residue of cos(pi/2).
        {transform(std::nullopt, Transform::CropRatio::freeform, Transform::Rotation::left), {-2999.9999999999995, 4000}},
        {transform(std::nullopt, Transform::CropRatio::freeform, Transform::Rotation::right), {3000.0000000000005, -4000}},
    };
    for (const auto& [value, expected] : cases) {
        const platform::Size size = value.applyTransform({4000, 3000});
        // Compared exactly, not within a tolerance, so the residue in the last digits of the
        // turned sizes is part of what is tested.
        EXPECT_EQ(size.width, expected.width) << value.rotation.rawText() << " " << value.cropRatio.rawText();
        EXPECT_EQ(size.height, expected.height) << value.rotation.rawText() << " " << value.cropRatio.rawText();
    }
}

TEST(ImageTransformTest, PixelSizesDropTheTurnResidue)
{
    const Transform left = transform(std::nullopt, Transform::CropRatio::freeform, Transform::Rotation::left);
    const Transform right = transform(std::nullopt, Transform::CropRatio::freeform, Transform::Rotation::right);
    EXPECT_EQ(Transform::pixelSize(left.applyTransform({4000, 3000})), (corvane::IntSize{3000, 4000}));
    EXPECT_EQ(Transform::pixelSize(right.applyTransform({4000, 3000})), (corvane::IntSize{3000, 4000}));
    // The sign is dropped and the half is rounded up: 1687.5 becomes 1688 and -3000 becomes 3000.
    EXPECT_EQ(Transform::pixelSize({1687.5, -3000}), (corvane::IntSize{1688, 3000}));
    // A zero-height region gives no finite size, and no undefined conversion.
    const Transform flat = transform(platform::Rect{0, 0, 1, 0}, Transform::CropRatio::freeform);
    EXPECT_EQ(Transform::pixelSize(flat.applyTransform({4000, 3000})).height, 0);
    // Converting such doubles to an integer directly would be undefined, so NaN is turned into 0
    // and a value too large is held at the largest integer.
    EXPECT_EQ(Transform::pixelSize({std::numeric_limits<double>::quiet_NaN(), 1e300}), (corvane::IntSize{0, std::numeric_limits<std::int64_t>::max()}));
}

TEST(ImageTransformTest, ACropOfATurnedFrameIsTakenFromTheTurnedSize)
{
    // The region and the ratio are drawn over the frame as turned; without a
    // quarter turn the order makes no difference.
    using Rotation = Transform::Rotation;
    using Flip = Transform::Flip;
    struct Case {
        Transform transform;
        corvane::IntSize expected;
    };
    const platform::Rect drawn{0.05, 0.1, 0.5, 0.6};
    const platform::Rect whole{0, 0, 1, 1};
    // Turned, 640 x 400 becomes 400 x 640, and the drawn region takes 0.5 * 400 = 200 by 0.6 * 640
    // = 384. Cropping first would give 320 x 240, turned to 240 x 320. The ratios follow the same
    // rule: 16:9 in 400 x 640 is 400 x 225, and 9:16 is 360 x 640.
    const Case cases[] = {
        {transform(drawn, Transform::CropRatio::freeform, Rotation::right), {200, 384}},
        {transform(drawn, Transform::CropRatio::freeform, Rotation::left, Flip::horizontal), {200, 384}},
        {transform(drawn, Transform::CropRatio::freeform, Rotation::none, Flip::vertical), {320, 240}},
        {transform(whole, Transform::CropRatio::ratio16w9h, Rotation::left), {400, 225}},
        {transform(whole, Transform::CropRatio::ratio9w16h, Rotation::right, Flip::bothAxes), {360, 640}},
        {transform(whole, Transform::CropRatio::ratio16w9h, Rotation::none), {640, 360}},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Transform::pixelSize(value.applyTransform({640, 400})), expected)
            << value.rotation.rawText() << " " << value.flip.rawText() << " " << value.cropRatio.rawText();
    }
}

TEST(ImageTransformTest, CropRectangleIsCentredInTheExtent)
{
    const Transform square = transform(platform::Rect{0, 0, 1, 1}, Transform::CropRatio::square);
    EXPECT_EQ(square.cropRectangle({0, 0, 4000, 3000}), (platform::Rect{500, 0, 3000, 3000}));
    // An extent need not start at zero: its origin of -3000 is carried over, and the spare 1000 of
    // height is halved into an offset of 500.
    EXPECT_EQ(square.cropRectangle({-3000, 0, 3000, 4000}), (platform::Rect{-3000, 500, 3000, 3000}));
    EXPECT_EQ(Transform().cropRectangle({0, 0, 10, 10}), std::nullopt);
}

TEST(ImageTransformTest, EnumerationsToggle)
{
    EXPECT_EQ(Transform::Rotation(Transform::Rotation::none).toggledLeft().toggledLeft(), Transform::Rotation::none);
    // Turning right from left goes straight to right, without stopping at none; repeating the same
    // turn, as above, goes back to none.
    EXPECT_EQ(Transform::Rotation(Transform::Rotation::left).toggledRight(), Transform::Rotation::right);
    // Each flip switches its own axis and leaves the other alone, so the second one along an axis
    // cancels the first.
    EXPECT_EQ(Transform::Flip(Transform::Flip::horizontal).flippedVertical(), Transform::Flip::bothAxes);
    EXPECT_EQ(Transform::Flip(Transform::Flip::bothAxes).flippedHorizontal(), Transform::Flip::vertical);
    EXPECT_EQ(Transform::Flip(Transform::Flip::vertical).flippedVertical(), Transform::Flip::none);
    EXPECT_EQ(Transform::CropRatio(Transform::CropRatio::ratio5w7h).ratioValue(), 5.0 / 7.0);
    EXPECT_EQ(Transform::CropRatio(Transform::CropRatio::freeform).ratioValue(), std::nullopt);
}

TEST(ImageTransformTest, DifferencesAndStaleSteps)
{
    Transform ratioOnly;
    ratioOnly.cropRatio = Transform::CropRatio::square;
    EXPECT_EQ(ratioOnly.diff(Transform()), std::set<Transform::CodingKeys>{Transform::CodingKeys::cropRatio});
    // The step counts as stale because the field differs, even though the ratio without a region
    // leaves the size at 40 x 30.
    EXPECT_EQ(ratioOnly.stepDiff(Transform()), RenderingSteps::imageCrop());
    EXPECT_EQ(ratioOnly.applyTransform({40, 30}), (platform::Size{40, 30}));

    Transform turned;
    turned.rotation = Transform::Rotation::left;
    EXPECT_EQ(turned.stepDiff(Transform()), RenderingSteps::imageOrientation());

    // Regions compare as geometry: a negative size is the same rectangle.
    Transform first = transform(platform::Rect{0, 0, 1, 1}, Transform::CropRatio::freeform);
    // Starting at (1, 1) and reaching back by 1 both ways, this covers the same unit square as the
    // first region.
    Transform second = transform(platform::Rect{1, 1, -1, -1}, Transform::CropRatio::freeform);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.stepDiff(Transform()), RenderingSteps::imageCrop());
}
