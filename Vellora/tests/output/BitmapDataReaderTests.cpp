/*
 * Checks how the luminance, size and thumbnail of picture files are read, and what is reported
 * when a file cannot be read. Pictures are made in memory in one colour, encoded and written to a
 * temporary folder, so the right answers follow from the numbers alone. The last test pins the
 * fixed error texts and how a failure's message is built from them.
 */
#include "Vellora/output/BitmapDataReader.h"
#include "Vellora/output/TimelapseWriterFailure.h"

#include "Platform/foundation/URLPath.h"
#include "Vellora/tests/output/OutputTestFixtures.h"

#include <gtest/gtest.h>

using vellora::BitmapDataReader;
using vellora::TimelapseWriterError;
using vellora::TimelapseWriterFailure;

namespace {

// With every pixel alike, the channel means equal the colour itself, whatever the size or scaling.
platform::Image uniform(int width, int height, std::array<std::uint8_t, 4> rgba)
{
    platform::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::copy(rgba.begin(), rgba.end(), bitmap.pixel(x, y));
    return platform::Image(std::move(bitmap));
}

using output_test::encoded;
using output_test::withExifOrientation;

TEST(BitmapDataReader, LuminanceIsTheBt601LumaOfTheChannelMeans)
{
    // The means are scaled to 0..1 and weighted, so pure red gives 1 * 0.299. The three weights
    // add up to 1, which is why white gives 1.
    const struct {
        std::array<std::uint8_t, 4> rgba;
        double luminance;
    } cases[] = {
        {{0, 0, 0, 255}, 0},
        {{255, 255, 255, 255}, 1},
        {{255, 0, 0, 255}, 0.299},
        {{0, 255, 0, 255}, 0.587},
        {{0, 0, 255, 255}, 0.114},
    };
    for (const auto& [rgba, luminance] : cases)
        EXPECT_NEAR(*BitmapDataReader::luminance(uniform(7, 5, rgba)), luminance, 1e-3);

    // Measured from the file through its 200-pixel thumbnail.
    vellora_testing::TemporaryFolder folder;
    const QUrl green = output_test::writtenFile(folder, "green.png", encoded(uniform(640, 480, {0, 255, 0, 255}), "public.png"));
    EXPECT_NEAR(BitmapDataReader::readLuminance(green), 0.587, 1e-3);
}

TEST(BitmapDataReader, ThumbnailsAreUprightAndSizesOriented)
{
    vellora_testing::TemporaryFolder folder;
    // Orientation 6 asks for a quarter turn, so the stored 4000 by 3000 pixels stand upright as
    // 3000 by 4000. With the longer side held to 200, the width is 3000 * 200 / 4000 = 150.
    const QUrl turned = output_test::writtenFile(folder, "turned.jpg",
        withExifOrientation(encoded(uniform(4000, 3000, {90, 120, 200, 255}), "public.jpeg"), 6));
    const auto thumbnail = BitmapDataReader::thumbnailImage(turned, 200);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 150);
    EXPECT_EQ(thumbnail->height(), 200);
    EXPECT_EQ(BitmapDataReader::imageSize(turned), (platform::Size{3000, 4000}));

    // No URL gives no value and is not treated as a failure.
    EXPECT_FALSE(BitmapDataReader::thumbnailImage(std::nullopt, 200));
    EXPECT_FALSE(BitmapDataReader::imageSize(std::nullopt));
}

TEST(BitmapDataReader, UnreadableFramesFailWithTheirReason)
{
    vellora_testing::TemporaryFolder folder;
    std::vector<std::uint8_t> truncated = encoded(uniform(300, 200, {1, 2, 3, 255}), "public.jpeg");
    // Half the bytes still begin as a JPEG does, unlike the text file, so this one has to fail for
    // being cut short.
    truncated.resize(truncated.size() / 2);
    const std::string text = "not an image";
    const QUrl files[] = {
        output_test::writtenFile(folder, "notes.jpg", {text.begin(), text.end()}),
        output_test::writtenFile(folder, "cut.jpg", truncated),
        platform::fileURL(folder.path() / "missing.jpg"),
        QUrl("https://example.invalid/frame.jpg"),
    };
    for (const QUrl& file : files) {
        SCOPED_TRACE(file.toString().toStdString());
        try {
            BitmapDataReader::readLuminance(file);
            ADD_FAILURE() << "read a luminance";
        } catch (const TimelapseWriterFailure& failure) {
            EXPECT_EQ(failure.error(), TimelapseWriterError::imageLoadingFailed);
            // Which frame, and why.
            EXPECT_NE(failure.reason().find(file.fileName().toStdString()), std::string::npos) << failure.reason();
            // A reason holding little more than the file name fails here, since it also has to say
            // what went wrong.
            EXPECT_GT(failure.reason().size(), file.fileName().size() + 4) << failure.reason();
        }
    }
}

TEST(TimelapseWriterError, RawValuesAreTheFixedTexts)
{
    EXPECT_EQ(TimelapseWriterError(TimelapseWriterError::invalidAdaptorQueue).rawValue(), "Invalid adaptor queue");
    EXPECT_EQ(TimelapseWriterError(TimelapseWriterError::imageBitmapCreationFailed).description(),
        "Image bitmap creation failed");
    EXPECT_EQ(TimelapseWriterError::fromRawValue("Invalid table file url"), TimelapseWriterError::invalidTableFileURL);
    // A text that belongs to no error gives no value.
    EXPECT_FALSE(TimelapseWriterError::fromRawValue("invalid destination"));
    // The reason travels with the thrown failure, after the error's text.
    const TimelapseWriterFailure failure(TimelapseWriterError::imageLoadingFailed, "IMG_1.jpg: cut short");
    EXPECT_EQ(failure.error(), TimelapseWriterError::imageLoadingFailed);
    EXPECT_STREQ(failure.what(), "Image loading failed: IMG_1.jpg: cut short");
    // Without a reason the message is the error's text alone, with no colon after it.
    EXPECT_STREQ(TimelapseWriterFailure(TimelapseWriterError::readingLuminanceFailed).what(), "Reading luminance failed");
}

} // namespace
