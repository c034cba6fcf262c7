/*
 * Checks how sizes, whole images and thumbnails are read from property dictionaries, bytes and
 * file URLs. One JPEG is given an EXIF block for each orientation in turn, and a red corner shows
 * how the pixels were turned. Thumbnails made by ImageThumbailer are upright and limited in size,
 * while whole images and plain thumbnails keep the stored layout. Input that cannot be read must
 * give an empty optional.
 */
#include "Corvane/graphics/ImageEncoding.h"
#include "Corvane/graphics/ImageReading.h"
#include "Corvane/graphics/ImageThumbailer.h"
#include "Corvane/tests/graphics/ImageTestPictures.h"

#include "Platform/foundation/URLPath.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <any>
#include <string>

using corvane_testing::Corner;
using corvane_testing::markedPicture;
using corvane_testing::redCorner;
using platform::ImageProperties;
using platform::Size;

namespace {

// A JPEG with an EXIF block recording `orientation`, placed right after the
// start-of-image marker.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // The explicit lengths matter because the literals contain zero bytes, at which a plain C
    // string would end. The input must begin with the two-byte start-of-image marker, since the
    // block is inserted right after it.
    QByteArray exif("\xFF\xE1", 2);
    const QByteArray tiff = QByteArray("Exif\0\0MM\0\x2A\0\0\0\x08", 14)    // big-endian TIFF header
                            + QByteArray("\0\x01", 2)                        // one entry
                            + QByteArray("\x01\x12\0\x03\0\0\0\x01", 8)      // Orientation, SHORT, 1 value
                            + QByteArray("\0", 1) + char(orientation) + QByteArray("\0\0", 2)
                            + QByteArray("\0\0\0\0", 4);                     // no further directory
    // The segment length counts its own two bytes but not the marker before it. The content is 14
    // + 2 + 8 + 4 + 4 = 32 bytes, so the length is 34, written high byte first as 00 22.
    const int length = static_cast<int>(tiff.size()) + 2;
    exif += char(length >> 8);
    exif += char(length & 0xff);
    exif += tiff;
    return jpeg.left(2) + exif + jpeg.mid(2);
}

QUrl write(const vellora_testing::TemporaryFolder& folder, const std::string& name, const QByteArray& bytes)
{
    // The size is passed along because image bytes may contain zeros, which would cut the data
    // short if it were read as a C string.
    const auto path = folder.write(name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return platform::fileURL(path);
}

TEST(ImageReadingTest, OrientedSizeFromProperties)
{
    const auto properties = [](std::optional<std::int64_t> orientation) {
        // The numbers are spelled as std::int64_t because the stored type matters to the reader:
        // further down, a width held as a double counts as missing.
        ImageProperties result{{"PixelWidth", std::int64_t{4000}}, {"PixelHeight", std::int64_t{3000}}};
        if (orientation)
            result["Orientation"] = *orientation;
        return result;
    };
    const Size landscape{4000, 3000};
    const Size portrait{3000, 4000};
    // Orientations 5 to 8 include a quarter turn and swap the sides. The value 9 is outside the
    // EXIF range and is treated like a missing orientation, leaving 4000 by 3000 as it is.
    const struct {
        std::optional<std::int64_t> orientation;
        Size expected;
    } table[] = {{6, portrait}, {5, portrait}, {7, portrait}, {8, portrait}, {1, landscape},
                 {3, landscape}, {4, landscape}, {9, landscape}, {std::nullopt, landscape}};
    for (const auto& [orientation, expected] : table) {
        EXPECT_EQ(corvane::images::orientedImageSize(properties(orientation)), expected) << orientation.value_or(0);
        // imageSize reports the stored size and ignores the orientation.
        EXPECT_EQ(corvane::images::imageSize(properties(orientation)), landscape);
    }
    ImageProperties textOrientation = properties(std::nullopt);
    // An orientation held as text is ignored, even though "6" as a number would swap the sides.
    textOrientation["Orientation"] = std::string("6");
    EXPECT_EQ(corvane::images::orientedImageSize(textOrientation), landscape);

    // Both sides must be present as integers; one good side is not enough to give a partial size.
    const ImageProperties noSize[] = {
        {},
        {{"PixelHeight", std::int64_t{3000}}},
        {{"PixelWidth", 4000.0}, {"PixelHeight", std::int64_t{3000}}},
        {{"PixelWidth", std::int64_t{4000}}},
    };
    for (const auto& incomplete : noSize) {
        EXPECT_FALSE(corvane::images::imageSize(incomplete));
        EXPECT_FALSE(corvane::images::orientedImageSize(incomplete));
    }
    EXPECT_FALSE(corvane::images::imageSize(std::nullopt));
}

TEST(ImageReadingTest, ThumbnailerOptions)
{
    // By default the EXIF turn is applied and the size limit is a million pixels, far above the
    // pictures used here, so without a smaller limit they are not scaled down.
    const platform::ImageSourceOptions defaults = corvane::ImageThumbailer().coreImageDictionary();
    EXPECT_EQ(defaults.shouldCache, false);
    EXPECT_EQ(defaults.shouldAllowFloat, true);
    EXPECT_EQ(defaults.createThumbnailWithTransform, true);
    EXPECT_EQ(defaults.createThumbnailFromImageAlways, true);
    EXPECT_EQ(defaults.thumbnailMaxPixelSize, 1'000'000.0);

    corvane::ImageThumbailer thumbailer;
    thumbailer.applyExifTransform = false;
    thumbailer.maximumPixelSize = 200;
    EXPECT_EQ(thumbailer.coreImageDictionary().createThumbnailWithTransform, false);
    EXPECT_EQ(thumbailer.coreImageDictionary().thumbnailMaxPixelSize, 200.0);
}

TEST(ImageReadingTest, EveryExifOrientationFromTheFileHeader)
{
    vellora_testing::TemporaryFolder folder;
    const QByteArray jpeg = *corvane::jpegData(markedPicture(400, 300), 0.9);
    corvane::ImageThumbailer thumbailer;
    thumbailer.maximumPixelSize = 200;
    // Where the stored top-left corner lands once the picture is upright, by orientation - 1.
    // Orientation 6 turns the picture 90 degrees clockwise, which carries the top-left corner to
    // the top right.
    const Corner uprightCorners[] = {Corner::topLeft,  Corner::topRight,    Corner::bottomRight, Corner::bottomLeft,
                                     Corner::topLeft,  Corner::topRight,    Corner::bottomRight, Corner::bottomLeft};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray oriented = withExifOrientation(jpeg, orientation);
        const QUrl url = write(folder, "frame" + std::to_string(orientation) + ".jpg", oriented);
        const bool quarterTurn = orientation >= 5;
        const Size upright = quarterTurn ? Size{300, 400} : Size{400, 300};
        // The URL and the bytes must give the same upright size, while imageSize still reports the
        // stored 400 by 300.
        EXPECT_EQ(corvane::images::orientedImageSize(url), upright);
        EXPECT_EQ(corvane::images::orientedImageSize(oriented), upright);
        EXPECT_EQ(corvane::images::imageSize(url), (Size{400, 300}));

        const auto thumbnail = thumbailer.thumbnail(url);
        ASSERT_TRUE(thumbnail);
        // The limit applies to the longer side: 400 shrinks to 200, a factor of one half, so 300
        // becomes 150. The quarter turn then decides which of the two is the width.
        EXPECT_EQ(corvane::size(*thumbnail), quarterTurn ? (Size{150, 200}) : (Size{200, 150}));
        EXPECT_EQ(redCorner(*thumbnail), uprightCorners[orientation - 1]);
        const auto fromData = thumbailer.thumbnail(oriented);
        ASSERT_TRUE(fromData);
        EXPECT_EQ(redCorner(*fromData), uprightCorners[orientation - 1]);

        // Whole images and option-less thumbnails come as stored.
        const auto whole = corvane::images::image(url);
        ASSERT_TRUE(whole);
        EXPECT_EQ(corvane::rect(*whole), platform::Rect(0, 0, 400, 300));
        EXPECT_EQ(redCorner(*whole), Corner::topLeft);
        const auto plain = corvane::images::thumbnail(oriented);
        ASSERT_TRUE(plain);
        // Without options neither the turn nor a size limit applies, so the size stays 400 by 300
        // even for orientations 5 to 8.
        EXPECT_EQ(corvane::size(*plain), (Size{400, 300}));
    }
}

TEST(ImageReadingTest, SmallImagesAreNotEnlarged)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl url = write(folder, "small.png", *corvane::pngData(markedPicture(100, 80)));
    // Both limits exceed the longer side of 100, so the limit must act as a ceiling and not as a
    // target size.
    for (const double limit : {200.0, 1'000'000.0}) {
        corvane::ImageThumbailer thumbailer;
        thumbailer.maximumPixelSize = limit;
        const auto thumbnail = thumbailer.thumbnail(url);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(corvane::size(*thumbnail), (Size{100, 80}));
    }
}

TEST(ImageReadingTest, UnreadableInputGivesNothing)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl missing = platform::fileURL(folder.path() / "missing.jpg");
    // The .jpg name does not help here: the content decides whether the file is an image.
    const QUrl text = write(folder, "notes.jpg", "not an image");
    const QUrl remote("https://example.com/frame.jpg");
    for (const QUrl& url : {missing, text, remote}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_FALSE(corvane::images::imageSize(url));
        EXPECT_FALSE(corvane::images::metadata(url));
        EXPECT_FALSE(corvane::images::image(url));
        EXPECT_FALSE(corvane::ImageThumbailer().thumbnail(url));
    }
    // Empty data and an unknown name must fail in the same way as the unreadable URLs.
    EXPECT_FALSE(corvane::images::image(QByteArray()));
    EXPECT_FALSE(corvane::images::named("no such image"));
}

} // namespace
