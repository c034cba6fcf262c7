/*
 * Encodes small generated pictures, reads the bytes back and compares the pixels. PNG and TIFF
 * must return identical bytes, while JPEG and HEIC are held to a limit on the mean difference per
 * byte. The format-specific functions must also match the general data call, which pins down its
 * default quality and compression. Display images must encode like the picture they are made from,
 * and an empty one must give nothing.
 */
#include "Corvane/graphics/ImageEncoding.h"
#include "Corvane/graphics/ImageReading.h"
#include "Corvane/graphics/ImageRedrawing.h"
#include "Corvane/tests/graphics/ImageTestPictures.h"

#include "Platform/imaging/ImageDestination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using corvane::ImageExportFormat;
using corvane_testing::patternPicture;
using platform::Image;

namespace {

// A picture with every kind of alpha: opaque, partly transparent and clear.
Image translucentPicture(int width, int height)
{
    platform::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha varies with position: 0 at the origin, 87 at x = 1, y = 2. Colours are scaled
            // by alpha and rounded down, so they never exceed it, as premultiplied pixels require.
            // At that pixel the first two channels are 87 * 7 / 255 = 2 and 87 * 10 / 255 = 3.
            const int alpha = (x * 53 + y * 17) % 256;
            std::uint8_t* pixel = bitmap.pixel(x, y);
            pixel[0] = static_cast<std::uint8_t>(alpha * ((x * 7) % 256) / 255); // premultiplied
            pixel[1] = static_cast<std::uint8_t>(alpha * ((y * 5) % 256) / 255);
            pixel[2] = static_cast<std::uint8_t>(alpha);
            pixel[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return Image(std::move(bitmap));
}

double meanDifference(const Image& a, const Image& b)
{
    double total = 0;
    // The loop is bounded by a and also indexes b, so both images need the same byte count.
    for (std::size_t index = 0; index < a.bitmap().bytes.size(); ++index)
        total += std::abs(int(a.bitmap().bytes[index]) - int(b.bitmap().bytes[index]));
    return total / static_cast<double>(a.bitmap().bytes.size());
}

// The value of a TIFF tag of the first directory, for a short value.
std::optional<int> tiffTag(const QByteArray& tiff, int tag)
{
    const bool little = tiff.startsWith("II");
    // The cast to unsigned char keeps bytes above 127 from turning negative where char is signed.
    const auto u8 = [&](qsizetype at) { return static_cast<unsigned>(static_cast<unsigned char>(tiff.at(at))); };
    const auto u16 = [&](qsizetype at) { return little ? u8(at) | u8(at + 1) << 8 : u8(at) << 8 | u8(at + 1); };
    const auto u32 = [&](qsizetype at) {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    // Bytes 4 to 7 hold the offset of the first directory, which is a two-byte entry count
    // followed by 12-byte entries. With the directory at 8, the second entry starts at 8 + 2 + 12
    // = 22 and its value at 30. A short fills the first two of the four value bytes in either byte
    // order, so u16 can read it directly.
    const qsizetype directory = u32(4);
    for (unsigned entry = 0; entry < u16(directory); ++entry) {
        const qsizetype at = directory + 2 + entry * 12;
        if (u16(at) == static_cast<unsigned>(tag))
            return static_cast<int>(u16(at + 8));
    }
    return std::nullopt;
}

TEST(ImageEncodingTest, LosslessFormatsReadBackExactly)
{
    // PNG stores colour that is not premultiplied, so the translucent picture also tests that
    // dividing by alpha and multiplying back loses nothing.
    for (const Image& picture : {patternPicture(37, 23), translucentPicture(37, 23)}) {
        for (const ImageExportFormat format : {ImageExportFormat::png, ImageExportFormat::tiff}) {
            SCOPED_TRACE(format.displayName().toStdString());
            const auto bytes = corvane::data(picture, format);
            ASSERT_TRUE(bytes);
            const auto read = corvane::images::image(*bytes);
            ASSERT_TRUE(read);
            EXPECT_EQ(corvane::size(*read), corvane::size(picture));
            EXPECT_EQ(read->bitmap().bytes, picture.bitmap().bytes);
        }
    }
}

TEST(ImageEncodingTest, FormatsAndTheirOptions)
{
    const Image picture = patternPicture(64, 48);
    const QByteArray png = *corvane::data(*corvane::images::empty(1, 1), ImageExportFormat::png);
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(corvane::pngData(picture), corvane::data(picture, ImageExportFormat::png));

    const QByteArray tiff = *corvane::tiffData(picture);
    EXPECT_EQ(tiffTag(tiff, 259), 5); // compression: LZW
    EXPECT_EQ(corvane::data(picture, ImageExportFormat::tiff), tiff);
    // An explicit nullopt turns compression off, which TIFF records as 1; leaving the argument out
    // gives LZW.
    EXPECT_EQ(tiffTag(*corvane::data(picture, ImageExportFormat::tiff, std::nullopt), 259), 1);

    const QByteArray jpeg = *corvane::data(picture, ImageExportFormat::jpg);
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(jpeg, corvane::jpegData(picture, 1.0));
    EXPECT_LT(corvane::jpegData(picture, 0.2)->size(), jpeg.size());
    const auto decoded = corvane::images::image(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(corvane::size(*decoded), corvane::size(picture));
    EXPECT_LT(meanDifference(*decoded, picture), 2.0);
    // A quality that is not a number gives no data instead of falling back to a default.
    EXPECT_FALSE(corvane::jpegData(picture, std::nan("")));
}

TEST(ImageEncodingTest, HeicReadsBack)
{
    if (!platform::ImageDestination::supports("public.heic"))
        GTEST_SKIP() << "no HEVC encoder on this system: HEIC cannot be written";
    const Image picture = patternPicture(64, 48);
    const auto heic = corvane::heicData(picture);
    ASSERT_TRUE(heic);
    EXPECT_EQ(heic, corvane::data(picture, ImageExportFormat::heic));
    const auto decoded = corvane::images::image(*heic);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(corvane::size(*decoded), corvane::size(picture));
    // The limit is looser than the 2.0 allowed for JPEG at full quality.
    EXPECT_LT(meanDifference(*decoded, picture), 6.0);
}

TEST(ImageEncodingTest, DisplayImages)
{
    const Image picture = patternPicture(8, 6);
    const platform::DisplayImage shown = corvane::nsImage(picture);
    EXPECT_EQ(corvane::pngData(shown), corvane::pngData(picture));
    EXPECT_EQ(corvane::jpegData(shown), corvane::jpegData(picture, 1.0));
    EXPECT_EQ(corvane::tiffData(shown), corvane::tiffData(picture));
    EXPECT_EQ(corvane::data(shown, ImageExportFormat::jpg), corvane::data(picture, ImageExportFormat::jpg));

    // A default-constructed display image has no picture to encode, so each format must report
    // failure through an empty optional.
    const platform::DisplayImage empty;
    for (const ImageExportFormat format : ImageExportFormat::allCases())
        EXPECT_FALSE(corvane::data(empty, format)) << format.rawValue();
    EXPECT_FALSE(corvane::pngData(empty));
    EXPECT_FALSE(corvane::heicData(empty));
}

} // namespace
