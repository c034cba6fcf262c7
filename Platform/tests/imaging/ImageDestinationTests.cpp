/*
 * Encodes one small picture through ImageDestination and checks which requests are refused, what
 * bytes come out and what lands on disk. picture() builds the image in a chosen byte order, and
 * encode() runs create, addImage and finalize against a memory buffer. The encoded results are
 * compared with each other, so the checks rely on the encoder giving equal bytes for equal input.
 */
#include "Platform/imaging/ImageDestination.h"
#include "Platform/imaging/ImageSource.h"

#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using platform::Bitmap;
using platform::BitmapLayout;
using platform::Image;
using platform::ImageDestination;
using platform::ImageDestinationOptions;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The same translucent picture stored in the given byte order.
Image picture(BitmapLayout layout)
{
    Bitmap bitmap(5, 3, layout);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Alpha falls 255, 215, 175, 135, 95 from left to right, so one column is opaque and
            // four are translucent.
            const std::uint8_t alpha = static_cast<std::uint8_t>(255 - 40 * x);
            // Colours are premultiplied and must stay at or below alpha. At x = 4, y = 2 alpha is
            // 95, which gives red 63, green 47 and blue 7.
            const std::uint8_t red = static_cast<std::uint8_t>(alpha * y / 3), green = alpha / 2, blue = 7;
            std::uint8_t* pixel = bitmap.pixel(x, y);
            switch (layout) {
            case BitmapLayout::rgba: std::tie(pixel[0], pixel[1], pixel[2], pixel[3]) = std::tuple(red, green, blue, alpha); break;
            case BitmapLayout::bgra: std::tie(pixel[0], pixel[1], pixel[2], pixel[3]) = std::tuple(blue, green, red, alpha); break;
            case BitmapLayout::argb: std::tie(pixel[0], pixel[1], pixel[2], pixel[3]) = std::tuple(alpha, red, green, blue); break;
            }
        }
    }
    return Image(std::move(bitmap));
}

// Returns nothing both when create refuses the request and when finalize fails, so a caller cannot
// tell the two apart.
std::optional<Bytes> encode(const Image& image, const char* type,
                            const std::optional<ImageDestinationOptions>& fileOptions = std::nullopt,
                            const std::optional<ImageDestinationOptions>& imageOptions = std::nullopt)
{
    auto bytes = std::make_shared<Bytes>();
    auto destination = ImageDestination::create(bytes, type, 1, fileOptions);
    if (!destination)
        return std::nullopt;
    destination->addImage(image, imageOptions);
    if (!destination->finalize())
        return std::nullopt;
    return *bytes;
}

TEST(ImageDestinationTest, TypesAndImageCounts)
{
    for (const char* type : {"public.png", "public.jpeg", "public.tiff"})
        EXPECT_TRUE(ImageDestination::supports(type)) << type;
    for (const char* type : {"public.gif", "public.jpeg-2000", "com.microsoft.bmp", "png", ""})
        EXPECT_FALSE(ImageDestination::supports(type)) << type;

    // The refused and failed destinations below share this buffer, so the check that it is still
    // empty covers them together. It has to come before the destination that succeeds.
    const auto bytes = std::make_shared<Bytes>();
    EXPECT_FALSE(ImageDestination::create(bytes, "public.gif", 1));
    EXPECT_FALSE(ImageDestination::create(bytes, "public.png", 0));
    EXPECT_FALSE(ImageDestination::create(bytes, "public.png", 2));
    EXPECT_FALSE(ImageDestination::create(std::shared_ptr<Bytes>(), "public.png", 1));

    // finalize needs exactly the count announced to create: with one announced, adding none or two
    // fails.
    auto nothingAdded = ImageDestination::create(bytes, "public.png", 1);
    ASSERT_TRUE(nothingAdded);
    EXPECT_FALSE(nothingAdded->finalize());
    auto twoAdded = ImageDestination::create(bytes, "public.png", 1);
    twoAdded->addImage(picture(BitmapLayout::rgba));
    twoAdded->addImage(picture(BitmapLayout::rgba));
    EXPECT_FALSE(twoAdded->finalize());
    EXPECT_TRUE(bytes->empty());

    auto once = ImageDestination::create(bytes, "public.png", 1);
    once->addImage(picture(BitmapLayout::rgba));
    EXPECT_TRUE(once->finalize());
    EXPECT_FALSE(once->finalize());
}

TEST(ImageDestinationTest, EveryByteOrderWritesTheSamePicture)
{
    const auto expected = encode(picture(BitmapLayout::rgba), "public.png");
    ASSERT_TRUE(expected);
    EXPECT_EQ(encode(picture(BitmapLayout::bgra), "public.png"), expected);
    EXPECT_EQ(encode(picture(BitmapLayout::argb), "public.png"), expected);
    // PNG stores straight colours, so the bytes match only if dividing by alpha and multiplying
    // back round correctly: red 63 at alpha 95 is stored as 169 and returns as 63.
    const auto read = platform::ImageSource::create(*expected)->image(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bitmap().bytes, picture(BitmapLayout::rgba).bitmap().bytes);
}

TEST(ImageDestinationTest, ImageOptionsOverrideTheFileOptions)
{
    const Image image = picture(BitmapLayout::rgba);
    ImageDestinationOptions low;
    low.lossyCompressionQuality = 0.1;
    ImageDestinationOptions best;
    best.lossyCompressionQuality = 1.0;
    EXPECT_EQ(encode(image, "public.jpeg", low, best), encode(image, "public.jpeg", std::nullopt, best));
    EXPECT_EQ(encode(image, "public.jpeg", low), encode(image, "public.jpeg", std::nullopt, low));
    // Without this the equalities above would also hold if quality were ignored, or if each
    // encoding had failed, since two empty results compare equal.
    EXPECT_NE(encode(image, "public.jpeg", low), encode(image, "public.jpeg", best));

    ImageDestinationOptions unknownCompression;
    unknownCompression.tiffCompression = 7;
    EXPECT_FALSE(encode(image, "public.tiff", unknownCompression));
}

TEST(ImageDestinationTest, FilesAreReplacedWholeOrNotAtAll)
{
    vellora_testing::TemporaryFolder folder;
    const auto path = folder.write("frame.png", "old contents");
    auto destination = ImageDestination::create(path, "public.png", 1);
    ASSERT_TRUE(destination);
    destination->addImage(picture(BitmapLayout::rgba));
    ASSERT_TRUE(destination->finalize());
    // Read while the destination is still alive: the file must be complete when finalize returns,
    // not when the object goes.
    std::ifstream file(path, std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, encode(picture(BitmapLayout::rgba), "public.png"));

    // A missing folder is no reason for create to refuse. The failure comes from finalize, which
    // must not make the folder either.
    const auto missingFolder = folder.path() / "missing" / "frame.png";
    auto nowhere = ImageDestination::create(missingFolder, "public.png", 1);
    ASSERT_TRUE(nowhere);
    nowhere->addImage(picture(BitmapLayout::rgba));
    EXPECT_FALSE(nowhere->finalize());
    EXPECT_FALSE(std::filesystem::exists(missingFolder.parent_path()));
}

} // namespace
