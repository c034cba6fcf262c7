/*
 * Exercises ImageSource end to end: pictures are synthesised with libvips, saved or hand-assembled
 * into a temporary folder, then opened and read back through properties, image and thumbnail.
 * Expected pixels come from known constants, from a marker square that shows which way a picture
 * was turned, or from libvips' own decode of the same file. The refusal tests damage the bytes and
 * then ask ImagingRuntime for the last failure reason. That reason is kept per thread, so it has
 * to be read on the thread that failed and before its next read. Both fixtures start the imaging
 * runtime before their first test, ahead of the libvips calls in the helpers.
 */
#include "Platform/imaging/ImageSource.h"
#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/ImagingRuntime.h"

#include "testing/CompressedJpeg.h"
#include "testing/CutWithEndMarker.h"
#include "testing/NamedPipe.h"
#include "testing/TemporaryFolder.h"

#include <vips/vips8>

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

using platform::Image;
using platform::ImageProperties;
using platform::ImageSource;
using platform::ImageSourceOptions;
using vips::VImage;

namespace {

// A blue picture with a red square in its stored top-left corner.
VImage markedPicture(int width, int height)
{
    // A fifth of the shorter side, so the marker survives reduction: 400 x 300 gives a 60 pixel
    // square, still 30 pixels wide in a 200 pixel thumbnail. The floor of 4 keeps it visible in
    // tiny pictures.
    const int side = std::max(4, std::min(width, height) / 5);
    const VImage background = VImage::black(width, height).new_from_image({0, 0, 255}).cast(VIPS_FORMAT_UCHAR);
    const VImage marker = VImage::black(side, side).new_from_image({255, 0, 0}).cast(VIPS_FORMAT_UCHAR);
    // The bands carry no colour meaning until tagged. The copy changes the interpretation and
    // leaves the pixel values alone, so the savers treat the three bands as sRGB.
    return background.insert(marker, 0, 0).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// Smooth gradients, stripes of several frequencies and fine grain: enough
// detail that a careless reduction shows.
VImage detailedPicture(int width, int height)
{
    // Every pixel holds its own coordinates, which makes the formulas below functions of position.
    // Float keeps the sums from being cut to whole numbers before the final cast.
    const VImage xy = VImage::xyz(width, height).cast(VIPS_FORMAT_FLOAT);
    const VImage x = xy[0];
    const VImage y = xy[1];
    // libvips takes angles in degrees, so x * 9 repeats every 40 pixels and y * 5 every 72. The
    // result runs from 28 to 228, which leaves the grain added later some room before the cast to
    // bytes clips it.
    const VImage red = (x * 9.0).sin() * 60 + (y * 5.0).cos() * 40 + 128;
    const VImage green = ((x + y) * 2.0).sin() * 80 + 128;
    // The product of the two waves swings by 50 around 100, and the ramp adds up to 60 towards the
    // right edge, so blue stays between 50 and 210 before the grain.
    const VImage blue = (x * 13.0).sin() * (y * 1.5).cos() * 50 + x * (60.0 / width) + 100;
    const VImage grain = VImage::gaussnoise(width, height, VImage::option()->set("sigma", 6.0)->set("mean", 0.0));
    return (VImage::bandjoin({red, green, blue}) + grain)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// Saves the pixels exactly as given and only tags them with an EXIF orientation; nothing is turned
// here. Saving again under the same name replaces the earlier file, which some tests rely on.
std::filesystem::path saveJpeg(const vellora_testing::TemporaryFolder& folder, const std::string& name, VImage image,
                               int orientation)
{
    const auto path = folder.path() / name;
    // A VImage passed by value still shares the underlying image with the caller. The copy gives
    // this function its own header, so setting the orientation does not leak into the caller's
    // picture.
    image = image.copy();
    image.set(VIPS_META_ORIENTATION, orientation);
    image.jpegsave(path.c_str(), VImage::option()->set("Q", 95));
    return path;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty vector and no error, so a mistaken path shows
    // up later as a failed read.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The stream is closed when the function returns, so the bytes have left its buffer before a
    // test opens the path.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The largest, over the colour channels, of the mean absolute difference.
long peakResidentKilobytes()
{
    // On Linux ru_maxrss is in kilobytes and is the process's high-water mark. It never falls, so
    // the difference of two readings shows growth beyond the earlier peak, not memory in use.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Walks the size of `a` and reads `b` at the same coordinates, so callers make sure first that
// both have the same width and height. A picture with no pixels would divide by zero.
double meanChannelDifference(const Image& a, const Image& b)
{
    std::array<double, 4> sums{};
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // The bytes are promoted to int before the subtraction, so 10 against 250 counts as
            // 240 and does not wrap.
            for (int channel = 0; channel < 4; ++channel)
                sums[channel] += std::abs(a.bitmap().pixel(x, y)[channel] - b.bitmap().pixel(x, y)[channel]);
        }
    }
    // Taking the worst channel keeps an error in one colour from being diluted by the others:
    // channel sums of 8, 2, 0 and 0 over four pixels give 2.0, where an average over all channels
    // would give 0.625.
    return *std::max_element(sums.begin(), sums.end()) / (static_cast<double>(a.width()) * a.height());
}

// A thumbnail of exactly `width` x `height` made from the whole-size decode,
// in sRGB.
Image fullDecodeThumbnail(const std::filesystem::path& path, int width, int height)
{
    // Colour is converted on the full-size pixels through the embedded profile, and the reduction
    // comes after. Forcing the size ignores the aspect ratio, so the result has exactly the
    // requested sides, and no_rotate keeps it as stored. The constant band supplies the opaque
    // alpha that the four-channel bitmap expects.
    const VImage reduced = VImage::new_from_file(path.c_str())
                               .icc_transform("srgb", VImage::option()->set("embedded", true))
                               .thumbnail_image(width,
                                   VImage::option()
                                       ->set("height", height)
                                       ->set("size", VIPS_SIZE_FORCE)
                                       ->set("no_rotate", true))
                               .bandjoin_const({255})
                               .copy_memory();
    platform::Bitmap bitmap(width, height);
    std::size_t size = 0;
    // libvips allocates this buffer and the caller must release it with g_free. The copy below
    // takes all `size` bytes, so the pipeline above has to end in four bytes per pixel with rows
    // packed one after another.
    void* pixels = reduced.write_to_memory(&size);
    std::copy_n(static_cast<const std::uint8_t*>(pixels), size, bitmap.bytes.begin());
    g_free(pixels);
    return Image(std::move(bitmap));
}

std::int64_t integer(const ImageProperties& properties, const char* key)
{
    // any_cast needs the exact stored type: a value held as int or double throws here and fails
    // the test, so these checks also pin the properties to 64-bit integers.
    return std::any_cast<std::int64_t>(properties.at(key));
}

bool isRed(const Image& image, int x, int y)
{
    // The bounds are loose because JPEG coding and resampling shift the marker's red a little,
    // while the blue background (0, 0, 255) stays far outside them. Alpha has to be exactly
    // opaque.
    const std::uint8_t* pixel = image.bitmap().pixel(x, y);
    return pixel[0] > 200 && pixel[1] < 60 && pixel[2] < 60 && pixel[3] == 255;
}

enum class Corner { topLeft, topRight, bottomLeft, bottomRight };

// The one corner of the image showing the red marker.
std::optional<Corner> markerCorner(const Image& image)
{
    // Samples lie one pixel in from each edge, mirroring x = 1 on the left: in a picture 200 wide
    // the right sample is at 198.
    const int right = image.width() - 2;
    const int bottom = image.height() - 2;
    const std::array<std::pair<Corner, bool>, 4> corners{{{Corner::topLeft, isRed(image, 1, 1)},
                                                          {Corner::topRight, isRed(image, right, 1)},
                                                          {Corner::bottomLeft, isRed(image, 1, bottom)},
                                                          {Corner::bottomRight, isRed(image, right, bottom)}}};
    std::optional<Corner> found;
    for (const auto& [corner, red] : corners) {
        if (red) {
            // A second red corner means the marker is smeared, repeated or covers the whole
            // picture, so the answer is empty. No red corner ends empty as well, and an empty
            // optional never equals an expected corner.
            if (found)
                return std::nullopt;
            found = corner;
        }
    }
    return found;
}

// The limit bounds the longer side, so 200 turns 400 x 300 into 200 x 150. `transform` decides
// whether the EXIF orientation is applied to the thumbnail.
ImageSourceOptions thumbnailOptions(double maxPixelSize, bool transform)
{
    ImageSourceOptions options;
    options.createThumbnailWithTransform = transform;
    options.thumbnailMaxPixelSize = maxPixelSize;
    return options;
}

struct OrientationCase {
    int orientation;
    Corner uprightCorner; // where the stored top-left corner shows once turned upright
};

class ImageSourceOrientationTest : public testing::TestWithParam<OrientationCase> {
protected:
    // Runs once, ahead of the suite's first test, because the tests build their pictures with
    // libvips before they touch ImageSource.
    static void SetUpTestSuite() { platform::ImagingRuntime::ensureStarted(); }
};

TEST_P(ImageSourceOrientationTest, HeaderGivesSizeAndOrientationAndThumbnailTurnsUpright)
{
    const auto [orientation, uprightCorner] = GetParam();
    // EXIF orientations 5 to 8 exchange rows and columns, so an upright picture swaps width and
    // height; 1 to 4 keep them.
    const bool quarterTurn = orientation >= 5;
    vellora_testing::TemporaryFolder folder;
    const auto path = saveJpeg(folder, "frame.jpg", markedPicture(400, 300), orientation);

    const auto source = ImageSource::create(path);
    ASSERT_TRUE(source);
    const auto properties = source->properties(0);
    ASSERT_TRUE(properties);
    // The properties describe the pixels as stored. Even for a quarter turn they stay 400 x 300,
    // and the caller combines them with the orientation.
    EXPECT_EQ(integer(*properties, "PixelWidth"), 400);
    EXPECT_EQ(integer(*properties, "PixelHeight"), 300);
    EXPECT_EQ(integer(*properties, "Orientation"), orientation);

    // Halving 400 x 300 to the limit of 200 gives 200 x 150, and a quarter turn makes that 150 x
    // 200. Size and marker corner together tell all eight orientations apart.
    const auto upright = source->thumbnail(0, thumbnailOptions(200, true));
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->width(), quarterTurn ? 150 : 200);
    EXPECT_EQ(upright->height(), quarterTurn ? 200 : 150);
    EXPECT_EQ(markerCorner(*upright), uprightCorner);

    // Without the transform the orientation tag has no effect, so the marker stays where it was
    // stored.
    const auto asStored = source->thumbnail(0, thumbnailOptions(200, false));
    ASSERT_TRUE(asStored);
    EXPECT_EQ(asStored->width(), 200);
    EXPECT_EQ(asStored->height(), 150);
    EXPECT_EQ(markerCorner(*asStored), Corner::topLeft);

    // The whole image is handed out as stored too; the thumbnail with the transform is the one
    // read here that turns the picture.
    const auto whole = source->image(0);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width(), 400);
    EXPECT_EQ(whole->height(), 300);
    EXPECT_EQ(markerCorner(*whole), Corner::topLeft);
}

// The marker's path follows from the EXIF meaning of each value: 2 mirrors left to right and sends
// the top-left corner to the top right, 3 is a half turn to the bottom right, and 6 needs a
// clockwise quarter turn, which again puts it top right. Each corner occurs once among 1 to 4 and
// once among 5 to 8, so the corner alone does not separate 2 from 6; the swapped sides do.
INSTANTIATE_TEST_SUITE_P(AllExifOrientations, ImageSourceOrientationTest,
                         testing::Values(OrientationCase{1, Corner::topLeft}, OrientationCase{2, Corner::topRight},
                                         OrientationCase{3, Corner::bottomRight},
                                         OrientationCase{4, Corner::bottomLeft}, OrientationCase{5, Corner::topLeft},
                                         OrientationCase{6, Corner::topRight},
                                         OrientationCase{7, Corner::bottomRight},
                                         OrientationCase{8, Corner::bottomLeft}),
                         [](const testing::TestParamInfo<OrientationCase>& testCase) {
                             // GoogleTest requires parameter names to be unique and free of spaces
                             // and punctuation; the orientation number satisfies both.
                             return "Orientation" + std::to_string(testCase.param.orientation);
                         });

class ImageSourceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { platform::ImagingRuntime::ensureStarted(); }
    // GoogleTest builds a new fixture object for every test, so each test has a folder member of
    // its own.
    vellora_testing::TemporaryFolder folder;

    // Takes the name without its extension and writes no orientation tag of its own, unlike
    // saveJpeg. The libvips call consumes and deletes `options`, so every call needs a freshly
    // made one.
    std::filesystem::path saveWith(const VImage& picture, const std::string& name, vips::VOption* options) const
    {
        const auto path = folder.path() / (name + ".jpg");
        picture.jpegsave(path.c_str(), options);
        return path;
    }
};

TEST_F(ImageSourceTest, LargeQuarterTurnedPhotoThumbnailsUpright)
{
    // The marker is 600 pixels wide here and shrinks twentyfold to 30. Reduction gives 200 x 150
    // as stored, and orientation 6 turns that into 150 x 200.
    const auto path = saveJpeg(folder, "large.jpg", markedPicture(4000, 3000), 6);
    const auto source = ImageSource::create(path);
    ASSERT_TRUE(source);
    const auto thumbnail = source->thumbnail(0, thumbnailOptions(200, true));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 150);
    EXPECT_EQ(thumbnail->height(), 200);
    EXPECT_EQ(markerCorner(*thumbnail), Corner::topRight);
}

TEST_F(ImageSourceTest, HeifIsUprightAsDecoded)
{
    // The container's own rotation is applied by the decoder; an EXIF
    // orientation carried over into the file must not turn it a second time.
    const auto jpeg = saveJpeg(folder, "frame.jpg", markedPicture(400, 300), 6);
    const auto path = folder.path() / "frame.heic";
    // Loading the JPEG brings its orientation of 6 along as metadata without turning the pixels,
    // and the HEIF writer receives both.
    VImage::new_from_file(jpeg.c_str()).heifsave(path.c_str());
    const auto source = ImageSource::create(path);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->properties(0)->count("Orientation"), 0u);
    const auto thumbnail = source->thumbnail(0, thumbnailOptions(200, true));
    ASSERT_TRUE(thumbnail);
    // Applying the orientation of 6 to the decoded picture would give a width of 150 and move the
    // marker to the top right, so these two checks catch an extra turn.
    EXPECT_EQ(thumbnail->width(), 200);
    EXPECT_EQ(markerCorner(*thumbnail), Corner::topLeft);
}

TEST_F(ImageSourceTest, ThumbnailIsNeverEnlarged)
{
    const auto path = folder.path() / "small.png";
    markedPicture(100, 80).pngsave(path.c_str());
    const auto source = ImageSource::create(path);
    ASSERT_TRUE(source);
    // One limit is twice the longer side and the other is far beyond it; both must return the
    // stored 100 x 80.
    for (const double limit : {200.0, 1'000'000.0}) {
        const auto thumbnail = source->thumbnail(0, thumbnailOptions(limit, true));
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->width(), 100);
        EXPECT_EQ(thumbnail->height(), 80);
    }
    // Default options carry no size limit and give the full size, while an explicit limit of zero
    // is refused and not read as "no limit".
    const auto unlimited = source->thumbnail(0, ImageSourceOptions{});
    ASSERT_TRUE(unlimited);
    EXPECT_EQ(unlimited->width(), 100);
    EXPECT_FALSE(source->thumbnail(0, thumbnailOptions(0, true)));
}

TEST_F(ImageSourceTest, PngDecodesToExactPremultipliedRgba)
{
    // Columns of different alpha over a colour that exercises rounding.
    const VImage colour = VImage::black(4, 1).new_from_image({200, 100, 51}).cast(VIPS_FORMAT_UCHAR);
    std::array<std::uint8_t, 4> alphas{255, 128, 1, 0};
    // new_from_memory refers to `alphas` without copying it, so the array has to outlive this
    // image; copy_memory below takes a separate copy for the join. PNG is lossless, which is what
    // allows exact comparison afterwards.
    const VImage alpha = VImage::new_from_memory(alphas.data(), alphas.size(), 4, 1, 1, VIPS_FORMAT_UCHAR);
    const auto path = folder.path() / "alpha.png";
    colour.bandjoin(alpha.copy_memory())
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .pngsave(path.c_str());

    const auto image = ImageSource::create(path)->image(0);
    ASSERT_TRUE(image);
    // Colour is multiplied by alpha / 255 and rounded to nearest. At alpha 128, 51 becomes 25.6
    // and so 26, where truncation would give 25. At alpha 1, 200 becomes 0.78 and so 1, while 100
    // becomes 0.39 and so 0. At alpha 0 the colour disappears entirely.
    const std::array<std::array<std::uint8_t, 4>, 4> expected{
        {{200, 100, 51, 255}, {100, 50, 26, 128}, {1, 0, 0, 1}, {0, 0, 0, 0}}};
    for (int x = 0; x < 4; ++x) {
        const std::uint8_t* pixel = image->bitmap().pixel(x, 0);
        EXPECT_EQ((std::array<std::uint8_t, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}), expected[x]) << "x " << x;
    }
}

TEST_F(ImageSourceTest, EveryKindOfPixelBecomesEightBitSrgb)
{
    // Adding a list of values to the one-band black image widens it to as many bands as there are
    // values, so the length of the list sets the number of channels. Casting comes after the sum,
    // which lets 16-bit values above 255 through.
    const auto constant = [](int width, std::vector<double> values, VipsBandFormat format,
                             VipsInterpretation interpretation) {
        return (VImage::black(width, 4) + values)
            .cast(format)
            .copy(VImage::option()->set("interpretation", interpretation));
    };
    const VImage srgbRed = constant(4, {255, 0, 0}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB);
    // Expected values are premultiplied 8-bit sRGB. Grey 200 at alpha 128 becomes 100 in all three
    // colours, and 16-bit 100 * 257 = 25700 scales back to 100 because 65535 / 255 is 257. The
    // wide-gamut case stores red as P3 numbers, so it comes back as 255, 0, 0 only if the profile
    // is honoured.
    const struct {
        const char* name;
        VImage image;
        std::array<int, 4> expected;
    } cases[] = {
        {"grey", constant(4, {100}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W), {100, 100, 100, 255}},
        {"grey and alpha", constant(4, {200, 128}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W), {100, 100, 100, 128}},
        {"16-bit colour", constant(4, {100 * 257, 50 * 257, 0}, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_RGB16),
         {100, 50, 0, 255}},
        // Stored in a wider colour space, with its profile: read back as sRGB.
        {"wide-gamut profile", srgbRed.icc_transform("p3", VImage::option()->set("input_profile", "srgb")),
         {255, 0, 0, 255}},
    };
    for (const auto& [name, image, expected] : cases) {
        SCOPED_TRACE(name);
        const auto path = folder.path() / (std::string(name) + ".png");
        image.pngsave(path.c_str());
        const auto source = ImageSource::create(path);
        ASSERT_TRUE(source);
        // Both ways of reading must agree with the same constants. The pictures are flat, so
        // reducing 4 x 4 to 2 x 2 changes no colour, and pixel (1, 1) exists in both results. The
        // tolerance of 2 leaves room for rounding in the colour conversions.
        for (const auto& decoded : {source->image(0), source->thumbnail(0, thumbnailOptions(2, true))}) {
            ASSERT_TRUE(decoded);
            const std::uint8_t* pixel = decoded->bitmap().pixel(1, 1);
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(pixel[channel], expected[channel], 2) << "channel " << channel;
        }
    }
}

TEST_F(ImageSourceTest, JpegThumbnailFromReducedDecodeMatchesFullDecode)
{
    // 1200 x 800 decodes at half size for 400 pixels and at a quarter for 200.
    const VImage picture = detailedPicture(1200, 800);
    const auto srgbPath = saveJpeg(folder, "detailed.jpg", picture, 1);
    const auto widePath = folder.path() / "wide.jpg"; // a wider colour space, with its profile
    // The conversion embeds the P3 profile in the file, so this second picture checks that reduced
    // decoding and colour management work together.
    picture.icc_transform("p3", VImage::option()->set("input_profile", "srgb"))
        .jpegsave(widePath.c_str(), VImage::option()->set("Q", 95));
    for (const auto& path : {srgbPath, widePath}) {
        const auto source = ImageSource::create(path);
        ASSERT_TRUE(source);
        for (const int limit : {400, 200}) {
            SCOPED_TRACE(path.filename().string() + " at " + std::to_string(limit));
            const auto thumbnail = source->thumbnail(0, thumbnailOptions(limit, true));
            ASSERT_TRUE(thumbnail);
            ASSERT_EQ(thumbnail->width(), limit);
            // The shorter side is two thirds of the limit, rounded to nearest: 400 gives 266.67
            // and so 267, 200 gives 133.33 and so 133.
            ASSERT_EQ(thumbnail->height(), std::lround(limit * 2 / 3.0));
            // Building the reference at the thumbnail's own size lets the two be compared pixel by
            // pixel. The limit is a mean of 2 levels out of 255 in the worst channel, as two
            // routes of reduction cannot match exactly.
            const Image reference = fullDecodeThumbnail(path, thumbnail->width(), thumbnail->height());
            EXPECT_LT(meanChannelDifference(*thumbnail, reference), 2.0);
        }
    }
}

// Detail in every channel, 203 x 131 so that no side divides into whole blocks.
VImage oddSizedDetail()
{
    // The waves and the ramp stay inside 0 to 255, so nothing is clipped: the middle band peaks at
    // (202 + 130) * 0.6 = 199.2. Dividing 203 and 131 by 8 leaves a remainder of 3 in both
    // directions, which forces partly filled blocks at the right and bottom edges.
    const VImage xyz = VImage::xyz(203, 131);
    return VImage::bandjoin({(xyz[0] * 37.0).sin() * 60 + (xyz[1] * 23.0).cos() * 50 + 120, (xyz[0] + xyz[1]) * 0.6,
                               (xyz[0] * 11.0).cos() * 90 + 100})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// `picture`'s samples (ink for the ink kinds, its first band repeated as
// the fourth) compressed by the JPEG library itself.
std::vector<std::uint8_t> libraryJpeg(const VImage& picture, const vellora_testing::JpegCoding& coding)
{
    using Colours = vellora_testing::JpegCoding::Colours;
    // Ink formats need four samples per pixel, so the first band is repeated to stand in for the
    // fourth ink.
    const VImage samples = coding.colours == Colours::cmyk || coding.colours == Colours::ycck ? picture.bandjoin(picture[0]) : picture;
    std::size_t size = 0;
    // The buffer is lent to the compressor as a span and freed once the JPEG exists as its own
    // vector, so the release must stay after that call.
    auto* bytes = static_cast<std::uint8_t*>(samples.write_to_memory(&size));
    auto jpeg = vellora_testing::compressedJpeg(std::span(bytes, size), picture.width(), picture.height(), coding);
    g_free(bytes);
    return jpeg;
}

// The offset of the first `marker` byte pair (0xff, `code`) at or after `from`.
std::size_t markerOffset(const std::vector<std::uint8_t>& bytes, std::uint8_t code, std::size_t from = 2)
{
    // The default start of 2 steps over the start-of-image marker. Within scan data a literal 0xff
    // byte is followed by a stuffed zero, so a match on a nonzero code there is a genuine marker.
    // Testing `at + 1` against the size also copes with an empty vector.
    for (std::size_t at = from; at + 1 < bytes.size(); ++at) {
        if (bytes[at] == 0xff && bytes[at + 1] == code)
            return at;
    }
    // A missing marker fails the test without stopping it, and the end offset returned is still a
    // valid place to insert or cut.
    ADD_FAILURE() << "no marker 0x" << std::hex << int{code};
    return bytes.size();
}

// The JPEG with two stray bytes before its first scan, which the decoder
// skips with a warning.
std::vector<std::uint8_t> repairedJpeg(std::vector<std::uint8_t> bytes)
{
    // The bytes land between two header segments, where the decoder expects a marker. It skips
    // forward to the 0xda that begins the scan, so the picture data itself is untouched.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(markerOffset(bytes, 0xda)), {0x12, 0x34});
    return bytes;
}

// How many colour values of the picture read through `source` (whole, or as
// a thumbnail at 1/`shrink`) differ from the image library's own decode with
// the same setting: failing on a truncated file only, ink turned into sRGB
// as the image library turns it. `diagnostics`, when
// given, receives what our own decode wrote to the standard error.
int mismatchesWithLibraryDecode(const ImageSource& source, const std::filesystem::path& path, int shrink,
                                std::string* diagnostics = nullptr)
{
    VImage expected = VImage::new_from_file(path.c_str(),
        VImage::option()->set("shrink", shrink)->set("fail_on", VIPS_FAIL_ON_TRUNCATED)->set("access", VIPS_ACCESS_SEQUENTIAL));
    // Ink files have four bands, while ImageSource returns sRGB. Converting here brings both sides
    // to the same three colours before they are compared.
    if (expected.interpretation() == VIPS_INTERPRETATION_CMYK)
        expected = expected.colourspace(VIPS_INTERPRETATION_sRGB);
    std::size_t size = 0;
    // Writing to memory runs the whole reference decode now. It must come before the capture
    // below, or anything it prints would be mixed into the diagnostics of our own decode.
    auto* bytes = static_cast<std::uint8_t*>(expected.write_to_memory(&size));
    if (diagnostics)
        testing::internal::CaptureStderr();
    // The reduced width serves as the limit, which works because callers pass pictures wider than
    // they are high. The transform is off so that the rows line up with the stored order.
    const auto decoded = shrink == 1 ? source.image(0) : source.thumbnail(0, thumbnailOptions(expected.width(), false));
    if (diagnostics)
        *diagnostics = testing::internal::GetCapturedStderr();
    // Sizes are settled before any pixel is indexed. The -1 cannot be mistaken for a match count,
    // and the library's buffer is released on this early exit as well.
    if (!decoded || decoded->width() != expected.width() || decoded->height() != expected.height()) {
        g_free(bytes);
        ADD_FAILURE() << (decoded ? "a different size" : "no image: " + platform::ImagingRuntime::lastFailureReason());
        return -1;
    }
    int mismatches = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const std::uint8_t* pixel = decoded->bitmap().pixel(x, y);
            // The library's pixels are packed: row times width plus column, times the bands per
            // pixel. A grey reference has one band, which all three colour channels are compared
            // with, so one wrong grey pixel can count three times. Alpha is left out.
            const std::uint8_t* wanted = bytes + (static_cast<std::size_t>(y) * expected.width() + x) * expected.bands();
            for (int channel = 0; channel < 3; ++channel)
                mismatches += pixel[channel] != wanted[expected.bands() == 1 ? 0 : channel];
        }
    }
    g_free(bytes);
    return mismatches;
}

TEST_F(ImageSourceTest, JpegPixelsAreExactlyTheImageLibrarysDecode)
{
    const VImage detail = oddSizedDetail();
    const auto restartsPath = folder.path() / "restarts.jpg";
    detail.jpegsave(restartsPath.c_str(), VImage::option()->set("Q", 90)->set("restart_interval", 3));
    // Header segments over a megabyte, more than the decoder buffers at once.
    const auto longHeaderPath = folder.path() / "long header.jpg";
    {
        const auto plainPath = folder.path() / "plain.jpg";
        detail.jpegsave(plainPath.c_str(), VImage::option()->set("Q", 90));
        auto bytes = readBytes(plainPath);
        // The length field 0xfff0 counts itself and the payload but not the two marker bytes, so
        // the segment is 0xfff0 + 2 = 65522 bytes in all.
        std::vector<std::uint8_t> segment{0xff, 0xef, 0xff, 0xf0};
        segment.resize(0xfff0 + 2, 'x');
        // Each copy goes in straight after the start-of-image marker, ahead of the real headers.
        // Eighteen of them make 1,179,396 bytes, past the 1,048,576 checked below.
        for (int count = 0; count < 18; ++count)
            bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
        ASSERT_GT(bytes.size(), std::size_t{1} << 20);
        writeBytes(longHeaderPath, bytes);
    }
    using Coding = vellora_testing::JpegCoding;
    const VImage flatBelow = detail.insert(VImage::black(detail.width(), detail.height() / 2, VImage::option()->set("bands", 3)), 0,
                                           detail.height() / 2);
    // Compresses through the JPEG library with the given coding. A picture left out arrives as a
    // null VImage and stands for `detail`.
    const auto written = [&](const char* name, const Coding& coding, const VImage& picture = {}) {
        const auto path = folder.path() / (std::string(name) + ".jpg");
        writeBytes(path, libraryJpeg(picture.is_null() ? detail : picture, coding));
        return path;
    };
    // The writers are functions so that each file is made when its case runs, and libvips options
    // are created fresh at that moment. `shrinks` lists the scales at which the result must equal
    // the library's decode bit for bit.
    const struct {
        const char* name;
        std::function<std::filesystem::path()> write;
        std::vector<int> shrinks;
    } cases[] = {
        {"full chroma", [&] { return saveWith(detail, "full chroma", VImage::option()->set("Q", 95)); }, {1, 2, 4, 8}},
        {"subsampled chroma", [&] { return saveWith(detail, "subsampled chroma", VImage::option()->set("Q", 75)); }, {1, 2, 4, 8}},
        {"progressive", [&] { return saveWith(detail, "progressive", VImage::option()->set("Q", 90)->set("interlace", true)); },
         {1, 2, 4, 8}},
        // Grey thumbnails come from the library's thumbnailer.
        {"grey", [&] {
             return saveWith(detail[0].copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W)), "grey",
                             VImage::option()->set("Q", 90));
         }, {1}},
        {"4:2:2 chroma", [&] { return written("4-2-2", {.chromaHalvedAcross = true}); }, {1, 2, 4, 8}},
        // The library's writer makes neither ink nor arithmetic coding.
        {"CMYK", [&] { return written("cmyk", {.colours = Coding::Colours::cmyk}); }, {1}},
        {"YCCK", [&] { return written("ycck", {.colours = Coding::Colours::ycck}); }, {1}},
        {"arithmetic", [&] { return written("arithmetic", {.arithmetic = true}); }, {1, 2, 4, 8}},
        {"progressive arithmetic", [&] { return written("progressive arithmetic", {.arithmetic = true, .progressive = true}); },
         {1, 2, 4, 8}},
        // Flat rows cost the arithmetic coder next to nothing: the data may end
        // before they do, which is no cut.
        {"arithmetic over a flat lower half", [&] { return written("flat", {.arithmetic = true}, flatBelow); }, {1, 8}},
        {"progressive arithmetic over a flat lower half",
         [&] { return written("flat progressive", {.arithmetic = true, .progressive = true}, flatBelow); }, {1, 8}},
        {"restart markers", [&] { return restartsPath; }, {1, 2, 4, 8}},
        {"long header", [&] { return longHeaderPath; }, {1, 2, 4, 8}},
    };
    for (const auto& [name, write, shrinks] : cases) {
        const auto path = write();
        const auto source = ImageSource::create(path);
        ASSERT_TRUE(source) << name;
        // A thumbnail of a whole fraction of the size is the picture decoded
        // at that scale, each side rounded down, with nothing resampled.
        for (const int shrink : shrinks) {
            SCOPED_TRACE(std::string(name) + " at 1/" + std::to_string(shrink));
            // At 1/8, 203 x 131 becomes 25 x 16. Zero means every colour value agrees; a missing
            // image or a different size returns -1 and fails here too.
            EXPECT_EQ(mismatchesWithLibraryDecode(*source, path, shrink), 0);
        }
    }
}

TEST_F(ImageSourceTest, JpegWarningsKeepThePictureAndSayWhatWasRepaired)
{
    const VImage detail = oddSizedDetail();
    const auto plain = readBytes(saveWith(detail, "plain", VImage::option()->set("Q", 90)));
    const auto restarts = readBytes(saveWith(detail, "restarts", VImage::option()->set("Q", 90)->set("restart_interval", 2)));

    auto extraneous = plain;
    const auto scan = markerOffset(extraneous, 0xda);
    extraneous.insert(extraneous.begin() + static_cast<std::ptrdiff_t>(scan), {0x12, 0x34});
    auto badRestart = restarts;
    // The search for the third restart marker starts at the scan, so header bytes cannot match by
    // chance. Adding 1 addresses the marker's code byte, which is changed from RST2 to RST6,
    // giving the decoder a marker out of sequence.
    badRestart[markerOffset(badRestart, 0xd2, markerOffset(badRestart, 0xda)) + 1] = 0xd6;
    auto trailing = plain;
    // These bytes follow the end-of-image marker, so they are no part of the picture and must not
    // produce any message.
    trailing.insert(trailing.end(), 300, 0xa5);
    // A null warning means that standard error has to stay empty; otherwise the message must
    // appear after the file's path.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* warning; // the start of the diagnostic, after the file's path
    } cases[] = {
        {"extraneous bytes", extraneous, "Corrupt JPEG data: 2 extraneous bytes before marker 0xda"},
        {"bad restart marker", badRestart, "Corrupt JPEG data: found marker 0xd6 instead of RST2"},
        {"trailing garbage", trailing, nullptr},
    };
    for (const auto& [name, bytes, warning] : cases) {
        SCOPED_TRACE(name);
        const auto path = folder.path() / (std::string(name) + ".jpg");
        writeBytes(path, bytes);
        const auto source = ImageSource::create(path);
        ASSERT_TRUE(source);
        for (const int shrink : {1, 2, 8}) {
            SCOPED_TRACE(shrink);
            std::string diagnostics;
            // The reference decode fails on truncation only, so it accepts these files with their
            // warnings. Repair must therefore give the library's pixels at every scale tried, in
            // addition to the message.
            EXPECT_EQ(mismatchesWithLibraryDecode(*source, path, shrink, &diagnostics), 0);
            if (warning)
                EXPECT_NE(diagnostics.find(path.string() + ": " + warning), std::string::npos) << diagnostics;
            else
                EXPECT_EQ(diagnostics, "");
        }
    }
}

TEST_F(ImageSourceTest, JpegThumbnailSizesFollowTheThumbnailerRounding)
{
    // Expected sides follow from the reduced decode, not from the original ratio. For 2001 x 1333
    // at 100, an eighth rounds down to 250 x 166, and 166 * 100 / 250 = 66.4 gives 66, while the
    // plain ratio would give 66.6 and so 67.
    const struct {
        int width;
        int height;
        int limit;
        int orientation;
        int expectedWidth; // as stored; turned upright, the sides swap for orientations 5 to 8
        int expectedHeight;
    } cases[] = {
        {1001, 667, 500, 1, 500, 333}, // decoded at half size
        {999, 601, 333, 1, 333, 200}, // a limit three times smaller
        {814, 1527, 346, 1, 185, 346}, // odd sides; 184 from the plain ratio
        {1527, 814, 346, 6, 346, 185},
        {920, 219, 82, 8, 82, 19}, // an eighth where the thumbnailer decodes a quarter
        {2001, 1333, 100, 1, 100, 66}, // the thumbnailer decodes at an eighth itself
    };
    for (const auto& [width, height, limit, orientation, expectedWidth, expectedHeight] : cases) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " at " + std::to_string(limit)
            + ", orientation " + std::to_string(orientation));
        // All cases share one file name, so each pass also replaces the previous picture before a
        // new source is opened on it.
        const auto path = saveJpeg(folder, "frame.jpg", markedPicture(width, height), orientation);
        const auto source = ImageSource::create(path);
        ASSERT_TRUE(source);
        const auto asStored = source->thumbnail(0, thumbnailOptions(limit, false));
        const auto upright = source->thumbnail(0, thumbnailOptions(limit, true));
        ASSERT_TRUE(asStored);
        ASSERT_TRUE(upright);
        EXPECT_EQ(asStored->width(), expectedWidth);
        EXPECT_EQ(asStored->height(), expectedHeight);
        // The stored result is compared first; upright results for orientations 5 to 8 must be the
        // same size with the sides exchanged, so turning may not change the rounding.
        const bool quarterTurn = orientation >= 5;
        EXPECT_EQ(upright->width(), quarterTurn ? expectedHeight : expectedWidth);
        EXPECT_EQ(upright->height(), quarterTurn ? expectedWidth : expectedHeight);
    }
}

TEST_F(ImageSourceTest, DataReadsLikeTheFile)
{
    // The file decodes at half size for the thumbnail, the data in full.
    const auto path = saveJpeg(folder, "frame.jpg", markedPicture(400, 300), 6);
    const auto fromFile = ImageSource::create(path);
    const auto fromData = ImageSource::create(readBytes(path));
    ASSERT_TRUE(fromFile);
    ASSERT_TRUE(fromData);
    for (const char* key : {"PixelWidth", "PixelHeight", "Orientation"})
        EXPECT_EQ(integer(*fromData->properties(0), key), integer(*fromFile->properties(0), key)) << key;
    const auto fileThumbnail = fromFile->thumbnail(0, thumbnailOptions(200, true));
    const auto dataThumbnail = fromData->thumbnail(0, thumbnailOptions(200, true));
    ASSERT_TRUE(fileThumbnail);
    ASSERT_TRUE(dataThumbnail);
    ASSERT_EQ(dataThumbnail->width(), fileThumbnail->width());
    ASSERT_EQ(dataThumbnail->height(), fileThumbnail->height());
    // The two decode at different scales, so a small difference is allowed, though less than a
    // mean of one level per channel. Equal sizes were asserted above because the comparison
    // indexes both pictures alike.
    EXPECT_LT(meanChannelDifference(*dataThumbnail, *fileThumbnail), 1.0);
}

TEST_F(ImageSourceTest, EveryReadSeesTheFileAsItIsNow)
{
    const auto path = saveJpeg(folder, "frame.jpg", markedPicture(400, 300), 1);
    // Reading twice before the file changes gives any cached result a chance to exist, so the
    // checks after the replacement can reveal a stale one.
    for (int read = 0; read < 2; ++read) {
        const auto thumbnail = ImageSource::create(path)->thumbnail(0, thumbnailOptions(100, true));
        ASSERT_TRUE(thumbnail) << "read " << read;
        EXPECT_EQ(thumbnail->width(), 100);
        ASSERT_TRUE(ImageSource::create(path)->image(0)) << "read " << read;
    }
    // The same path now holds a picture with its sides exchanged. At a limit of 100, 300 x 400
    // gives 75 x 100, whereas a stale answer would be 100 wide.
    saveJpeg(folder, "frame.jpg", markedPicture(300, 400), 1);
    const auto source = ImageSource::create(path);
    EXPECT_EQ(integer(*source->properties(0), "PixelWidth"), 300);
    const auto thumbnail = source->thumbnail(0, thumbnailOptions(100, true));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 75);
    EXPECT_EQ(source->image(0)->width(), 300);
}

// The CRC that PNG puts at the end of every chunk, computed bit by bit without a table. An empty
// range gives 0.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t count)
{
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        // Subtracting the low bit from zero makes a mask of all ones or all zeros, so the
        // polynomial is applied exactly when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    // Most significant byte first, as PNG requires: 100000 is 0x000186a0 and is appended as 00 01
    // 86 a0. The cast keeps the low byte of each shifted value.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG chunk is length, type, data and checksum. The length counts the data alone, while the
// checksum covers type and data.
void appendChunk(std::vector<std::uint8_t>& png, const std::string& type, const std::vector<std::uint8_t>& data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length has been written, so the checksum starts at the type. Moving it
    // earlier would give a wrong checksum and an invalid chunk.
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, crc32(png.data() + start, png.size() - start));
}

// A well-formed PNG announcing `side` x `side` pixels but holding no pixel data.
std::vector<std::uint8_t> pngHeaderClaiming(std::uint32_t side)
{
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, side);
    appendBigEndian(header, side);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}); // an empty zlib stream
    appendChunk(png, "IEND", {});
    return png;
}

// Every refusal says why, so that a failed export can name the reason.
void expectFailureReason()
{
    // Call it directly after the refused read and on the same thread; a later read could replace
    // the reason.
    EXPECT_FALSE(platform::ImagingRuntime::lastFailureReason().empty());
}

TEST_F(ImageSourceTest, BadInputGivesNoImage)
{
    const auto validJpeg = readBytes(saveJpeg(folder, "valid.jpg", markedPicture(400, 300), 1));
    const std::vector<std::uint8_t> truncatedJpeg(validJpeg.begin(), validJpeg.begin() + validJpeg.size() / 2);
    const std::string text = "This is not an image, only words.\n";
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    const std::string matrix = "2 2\n1 2\n3 4\n"; // read by the library, not accepted by the importer
    // The one case not bad as data is the valid JPEG named .nef: it is refused as a file because
    // of its name, while the same bytes without a name are an ordinary JPEG.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool badAsData; // the format is told by the name only for a file
    } cases[] = {
        {"text.jpg", {text.begin(), text.end()}, true},
        {"drawing.png", {svg.begin(), svg.end()}, true},
        {"grid.mat", {matrix.begin(), matrix.end()}, true},
        {"truncated.jpg", truncatedJpeg, true},
        {"empty.jpg", {}, true},
        {"huge.png", pngHeaderClaiming(100'000), true},
        {"jpeg-named.nef", validJpeg, false},
        {"text.dng", {text.begin(), text.end()}, true},
    };
    for (const auto& [name, bytes, badAsData] : cases) {
        SCOPED_TRACE(name);
        const auto path = folder.path() / name;
        writeBytes(path, bytes);
        // Bad input may be refused on opening or later on decoding, and either is accepted. A
        // source that does open must refuse both the whole image and the thumbnail, with a reason
        // after each.
        const auto expectNoImage = [](const std::optional<ImageSource>& source) {
            if (!source) {
                expectFailureReason();
                return;
            }
            EXPECT_FALSE(source->image(0));
            expectFailureReason();
            EXPECT_FALSE(source->thumbnail(0, thumbnailOptions(200, true)));
            expectFailureReason();
        };
        expectNoImage(ImageSource::create(path));
        if (badAsData)
            expectNoImage(ImageSource::create(bytes));
    }
    EXPECT_FALSE(ImageSource::create(folder.path() / "missing.jpg"));
    expectFailureReason();
    // A claim of 100000 x 100000 is ten thousand million pixels. The size is judged from the
    // header, so the refusal names the limit and not the missing pixel data.
    EXPECT_FALSE(ImageSource::create(pngHeaderClaiming(100'000)));
    EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), "larger than the image size frames may have");
}

TEST_F(ImageSourceTest, AFileTheSystemWillNotOpenGivesTheSystemsReason)
{
    // Each link points at the other, so following either never reaches a file and the system
    // reports ELOOP.
    std::filesystem::create_symlink(folder.path() / "b.jpg", folder.path() / "a.jpg");
    std::filesystem::create_symlink(folder.path() / "a.jpg", folder.path() / "b.jpg");
    EXPECT_FALSE(ImageSource::create(folder.path() / "a.jpg"));
    EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), std::strerror(ELOOP));
    // No file of this name exists. The different extension checks that the system's reason gets
    // through for a camera raw name as well.
    EXPECT_FALSE(ImageSource::create(folder.path() / "a.nef"));
    EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), std::strerror(ENOENT));
    // A regular file whose reading fails with an I/O error, as a frame on a
    // failing mount does: the process's own memory, read where nothing is mapped.
    const std::filesystem::path failingRead = "/proc/self/mem";
    EXPECT_FALSE(ImageSource::create(failingRead));
    EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), std::strerror(EIO));
    // Reading the raw contents for a recipe must report the same reason as opening the picture.
    EXPECT_FALSE(platform::ImageRecipe::contentsOf(failingRead));
    EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), std::strerror(EIO));
}

TEST_F(ImageSourceTest, OnlyARegularFileIsReadAndANamedPipeNeverWaits)
{
    // Named like images; the pipe stands for a frame swapped after its import.
    const auto pipe = folder.path() / "pipe.jpg";
    // Opening a named pipe for reading normally blocks until some process opens it for writing.
    // Nothing here writes to it, so a plain blocking open would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "folder.png");
    for (const auto& path : {pipe, folder.path() / "folder.png"}) {
        SCOPED_TRACE(path.filename().string());
        // Both entry points run inside the guard, which reports a reader stuck on the pipe as a
        // test failure. The folder with an image name goes through the same checks and must give
        // the same reason.
        EXPECT_TRUE(vellora_testing::endsWithoutWaitingFor(pipe, [&] {
            EXPECT_FALSE(ImageSource::create(path));
            EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), "not a regular file");
            EXPECT_FALSE(platform::ImageRecipe::contentsOf(path));
            EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), "not a regular file");
        })) << "a reader waits for the pipe";
    }
}

TEST_F(ImageSourceTest, CutShortJpegGivesNoImageAtAnyDecodeScale)
{
    // Cut where the library, decoding at an eighth, would run out of data
    // only while giving its last rows, too late to stop.
    const auto whole = readBytes(saveJpeg(folder, "whole.jpg", detailedPicture(1200, 800), 1));
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4));
    // A header of 1 x 65500, whose short scan the decoder fills with grey rows.
    const auto tall = saveJpeg(folder, "tall.jpg", detailedPicture(1, 65500), 1);
    // Kinds the image library's loader would take whole, cut with an end
    // marker: its ink decode ignores the missing rows, and the arithmetic
    // decoder fills them in from zeros unwarned.
    using Coding = vellora_testing::JpegCoding;
    const VImage picture = detailedPicture(600, 400);
    const auto cutLibraryJpeg = [&](const Coding& coding) { return vellora_testing::cutWithEndMarker(libraryJpeg(picture, coding)); };
    const auto path = folder.path() / "cut.jpg";
    // The reason depends on how the data stops: a file that simply ends gives "Premature end of
    // input file", while one closed by an end marker gives the message about the data segment.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
        std::vector<int> thumbnailLimits; // none for the tall one, whose thumbnails read rows out of order, whole or cut
    } cuts[] = {
        {"cut", cut, "Premature end of input file", {1000, 400, 200, 100}},
        {"cut, then the end marker", vellora_testing::cutWithEndMarker(whole, 0.75), "Corrupt JPEG data: premature end of data segment",
         {1000, 400, 200, 100}},
        {"a tall header over a scan cut, then the end marker", vellora_testing::cutWithEndMarker(tall),
         "Corrupt JPEG data: premature end of data segment", {}},
        {"CMYK cut, then the end marker", cutLibraryJpeg({.colours = Coding::Colours::cmyk}),
         "Corrupt JPEG data: premature end of data segment", {500, 200, 100, 50}},
        {"YCCK cut, then the end marker", cutLibraryJpeg({.colours = Coding::Colours::ycck}),
         "Corrupt JPEG data: premature end of data segment", {500, 200, 100, 50}},
        {"arithmetic cut, then the end marker", cutLibraryJpeg({.arithmetic = true}),
         "Corrupt JPEG data: premature end of data segment", {500, 200, 100, 50}},
        {"progressive arithmetic cut, then the end marker", cutLibraryJpeg({.arithmetic = true, .progressive = true}),
         "Corrupt JPEG data: premature end of data segment", {500, 200, 100, 50}},
    };
    for (const auto& [name, bytes, reason, thumbnailLimits] : cuts) {
        SCOPED_TRACE(name);
        writeBytes(path, bytes);
        const auto source = ImageSource::create(path);
        // The headers are intact in all of these, so opening succeeds and the damage has to be
        // found by the decode.
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->image(0));
        EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), reason);
        // The limits run from nearly full size down to a twelfth. At 1000 a 1200 pixel picture
        // cannot be decoded at half size without enlarging it, whereas the smaller limits allow
        // reduced decodes, which must notice the cut as well.
        for (const int limit : thumbnailLimits) {
            SCOPED_TRACE(limit);
            EXPECT_FALSE(source->thumbnail(0, thumbnailOptions(limit, true)));
            EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), reason);
        }
    }

    // Bytes after the end of the picture (a camera's trailer) are no damage.
    auto trailed = whole;
    // Added after the end marker of an undamaged picture, so a check for completeness must not
    // insist that the file ends with that marker.
    trailed.insert(trailed.end(), {'T', 'R', 'A', 'I', 'L', 'E', 'R', 0, 0, 0});
    writeBytes(path, trailed);
    const auto trailedSource = ImageSource::create(path);
    ASSERT_TRUE(trailedSource);
    EXPECT_TRUE(trailedSource->image(0));
    for (const int limit : {400, 100})
        EXPECT_TRUE(trailedSource->thumbnail(0, thumbnailOptions(limit, true))) << limit;
}

TEST_F(ImageSourceTest, AFailedDecodeGivesItsOwnReasonWhateverOtherDecodesLeftBehind)
{
    // A frame the decoder repairs leaves its warning in the image library's
    // error buffer, which the whole process shares: a cut-short frame decoded
    // after it, or beside it on other threads, still names its own problem.
    const auto whole = readBytes(saveJpeg(folder, "whole.jpg", detailedPicture(600, 400), 1));
    const auto repaired = repairedJpeg(whole);
    const auto repairedPath = folder.path() / "repaired.jpg";
    const auto cutPath = folder.path() / "cut.jpg";
    writeBytes(repairedPath, repaired);
    writeBytes(cutPath, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4)});
    const std::string cutReason = "Premature end of input file";

    const auto decodeRepaired = [&] {
        const auto source = ImageSource::create(repairedPath);
        return source && source->image(0);
    };
    // Returns a word that is no failure reason if the cut frame unexpectedly decodes, so the
    // comparison fails with a readable message. The reason is fetched on the thread that did the
    // decoding.
    const auto cutDecodeReason = [&] {
        const auto source = ImageSource::create(cutPath);
        if (!source || source->image(0))
            return std::string("decoded");
        return platform::ImagingRuntime::lastFailureReason();
    };
    // The sequential case comes first: the repaired decode leaves its warning behind, and the cut
    // frame that follows must not report it.
    ASSERT_TRUE(decodeRepaired());
    EXPECT_EQ(cutDecodeReason(), cutReason);

    constexpr int threadCount = 4;
    constexpr int rounds = 32;
    // Sized before any thread starts. Each thread appends to its own inner vector and the outer
    // one never grows, so no lock is needed; the results are read after the joins.
    std::vector<std::vector<std::string>> reasons(threadCount);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        threads.emplace_back([&, thread] {
            for (int round = 0; round < rounds; ++round) {
                // Even threads decode the repaired frame and odd ones the cut frame, two of each,
                // so warnings and failures overlap for 32 rounds.
                if (thread % 2 == 0)
                    reasons[static_cast<std::size_t>(thread)].push_back(decodeRepaired() ? "" : "the repaired frame failed");
                else
                    reasons[static_cast<std::size_t>(thread)].push_back(cutDecodeReason());
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Side by side, with the image library's worker threads busy, the
    // cut-short decode still names its own problem, never the repaired
    // file's warning.
    for (int thread = 0; thread < threadCount; ++thread) {
        for (const std::string& reason : reasons[static_cast<std::size_t>(thread)])
            EXPECT_EQ(reason, thread % 2 == 0 ? "" : cutReason) << thread;
    }
}

TEST_F(ImageSourceTest, EightThreadsDecodingAtOnceKeepEachCutFramesOwnReason)
{
    // A frame cut before its first scan fails when its header is read, on
    // one of eight threads that decode good frames and a repaired one at the
    // same time: whatever the others do meanwhile, it names its own problem.
    const auto whole = readBytes(saveJpeg(folder, "whole.jpg", detailedPicture(300, 200), 1));
    const auto repaired = repairedJpeg(whole);
    const auto goodPath = folder.path() / "whole.jpg";
    const auto repairedPath = folder.path() / "repaired.jpg";
    const auto cutPath = folder.path() / "cut.jpg";
    writeBytes(repairedPath, repaired);
    // The cut falls exactly where the scan would begin, so the file holds headers and no picture
    // data, and opening it has to fail.
    writeBytes(cutPath, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(markerOffset(whole, 0xda))});
    const std::string cutReason = "Premature end of input file";

    constexpr int threadCount = 8;
    constexpr int rounds = 24;
    std::vector<std::vector<std::string>> problems(threadCount);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        threads.emplace_back([&, thread] {
            auto& found = problems[static_cast<std::size_t>(thread)];
            for (int round = 0; round < rounds; ++round) {
                // Each thread rotates through the cut, the good and the repaired frame, offset by
                // its number: in round 0, threads 0, 3 and 6 take the cut frame while 1, 4 and 7
                // take the good one and 2 and 5 the repaired one. Over 24 rounds a thread does
                // each kind eight times.
                switch ((thread + round) % 3) {
                case 0:
                    if (ImageSource::create(cutPath))
                        found.push_back("the cut frame opened");
                    else if (const auto reason = platform::ImagingRuntime::lastFailureReason();
                             reason.find(cutReason) == std::string::npos)
                        found.push_back(reason);
                    break;
                default: {
                    const auto source = ImageSource::create((thread + round) % 3 == 1 ? goodPath : repairedPath);
                    // Reads at full size and as a thumbnail, so that both decode paths run beside
                    // the failing opens. A frame that can be read must not fail because of a
                    // neighbour's error.
                    if (!source || !source->image(0) || !source->thumbnail(0, thumbnailOptions(64, true)))
                        found.push_back("a readable frame failed: " + platform::ImagingRuntime::lastFailureReason());
                }
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Threads collect only what went wrong, in slots of their own, so an empty list means that
    // every round behaved. The comparison prints the collected texts on failure.
    for (int thread = 0; thread < threadCount; ++thread)
        EXPECT_EQ(problems[static_cast<std::size_t>(thread)], std::vector<std::string>{}) << thread;
}

TEST_F(ImageSourceTest, ACutFrameOfAnyFormatGivesItsOwnReasonAfterAFrameWithAWarning)
{
    // Each cut frame is read alone first, then after a frame whose repaired
    // JPEG data leaves a warning behind in the image library: it fails the
    // same way both times, at full size and as a thumbnail (a thumbnail never
    // stands in for a picture that cannot be decoded).
    const VImage picture = detailedPicture(600, 400);
    const auto whole = readBytes(saveJpeg(folder, "whole.jpg", picture, 1));
    const auto repaired = repairedJpeg(whole);
    const auto repairedPath = folder.path() / "repaired.jpg";
    writeBytes(repairedPath, repaired);
    const auto png = folder.path() / "whole.png";
    picture.pngsave(png.c_str());
    const auto pngBytes = readBytes(png);
    const auto cutAt = [](const std::vector<std::uint8_t>& bytes, std::size_t end) {
        return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"half.png", cutAt(pngBytes, pngBytes.size() / 2)},
        {"nine-tenths.png", cutAt(pngBytes, pngBytes.size() * 9 / 10)},
        {"before-scan.jpg", cutAt(whole, markerOffset(whole, 0xda))},
    };
    // Every way a frame is read; the reason of a file refused when opened.
    const auto reasons = [](const std::filesystem::path& path) {
        // The list has one entry if opening fails and three if decoding does: the whole image and
        // the two thumbnails. Comparing lists therefore also checks that a frame fails at the same
        // stage both times.
        const auto source = ImageSource::create(path);
        if (!source)
            return std::vector<std::string>{platform::ImagingRuntime::lastFailureReason()};
        std::vector<std::string> found;
        EXPECT_FALSE(source->image(0));
        found.push_back(platform::ImagingRuntime::lastFailureReason());
        for (const int limit : {300, 64}) {
            EXPECT_FALSE(source->thumbnail(0, thumbnailOptions(limit, true))) << limit;
            found.push_back(platform::ImagingRuntime::lastFailureReason());
        }
        return found;
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const auto path = folder.path() / name;
        writeBytes(path, bytes);
        const auto alone = reasons(path);
        for (const auto& reason : alone)
            EXPECT_FALSE(reason.empty());
        const auto repairedSource = ImageSource::create(repairedPath);
        ASSERT_TRUE(repairedSource);
        // Decoding the pixels is what makes the library meet the stray bytes and warn, so this
        // read must sit between the two rounds of reasons.
        ASSERT_TRUE(repairedSource->image(0));
        const auto afterWarning = reasons(path);
        EXPECT_EQ(afterWarning, alone);
        // These are the words of the repaired frame's warning; finding them here would mean that
        // its message had been passed off as the cut frame's reason.
        for (const auto& reason : afterWarning)
            EXPECT_EQ(reason.find("extraneous bytes"), std::string::npos) << reason;
    }
}

TEST_F(ImageSourceTest, ACutTiffIsToldCutShortWhereverItIsCut)
{
    // The TIFF writer puts the directory after the pixels, so a cut takes it
    // away and no TIFF reader recognises what is left.
    const auto whole = folder.path() / "whole.tif";
    detailedPicture(300, 200).tiffsave(whole.c_str(), VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW));
    const auto bytes = readBytes(whole);
    // Even at 99 percent the directory at the end is incomplete, so all three cuts must give the
    // same plain reason, both when opened as a picture and when read for a recipe.
    for (const int percent : {10, 50, 99}) {
        SCOPED_TRACE(percent);
        const auto path = folder.path() / ("cut " + std::to_string(percent) + ".tif");
        writeBytes(path, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * percent / 100)});
        EXPECT_FALSE(ImageSource::create(path));
        EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), "the TIFF data is cut short or unreadable");
        EXPECT_FALSE(platform::ImageRecipe::contentsOf(path));
        EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), "the TIFF data is cut short or unreadable");
    }
}

TEST_F(ImageSourceTest, ALongTrailerIsNeverReadIntoMemory)
{
    // A picture followed by gigabytes (a movie appended by a phone, here a
    // sparse run of zeros): checking that the picture is whole reads it
    // piece by piece, not the whole file at once.
    const auto path = saveJpeg(folder, "trailed.jpg", detailedPicture(600, 400), 1);
    const auto pictureSize = std::filesystem::file_size(path);
    // Three gibibytes do not fit in an int, so the shift is done in the wider type.
    constexpr std::uintmax_t trailerSize = std::uintmax_t{3} << 30;
    // Growing the file fills it with zeros that take up no disk space where the file system
    // supports sparse files.
    std::filesystem::resize_file(path, pictureSize + trailerSize);
    // Read after the picture has been made and saved, so that work is already part of the peak.
    const auto peakBefore = peakResidentKilobytes();
    const auto source = ImageSource::create(path);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->image(0));
    EXPECT_TRUE(source->thumbnail(0, thumbnailOptions(100, true)));
    // The bound is 256 MiB, far below the 3 GiB trailer but with room for decoding: holding the
    // whole file in memory would exceed it many times over.
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 256 * 1024);

    // Cut short before its end, the same picture with the same trailer is refused.
    const auto whole = readBytes(saveJpeg(folder, "whole.jpg", detailedPicture(600, 400), 1));
    const auto cut = folder.path() / "cut.jpg";
    writeBytes(cut, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4)});
    // A mebibyte of zeros after the cut means the decoder does not run into the end of the file
    // where the picture stops, so the missing data has to be noticed in some other way than by a
    // short read.
    std::filesystem::resize_file(cut, whole.size() * 3 / 4 + (std::uintmax_t{1} << 20));
    const auto cutSource = ImageSource::create(cut);
    ASSERT_TRUE(cutSource);
    EXPECT_FALSE(cutSource->image(0));
}

TEST_F(ImageSourceTest, FailureReasonsStayWithTheirThread)
{
    const auto valid = ImageSource::create(saveJpeg(folder, "valid.jpg", markedPicture(40, 30), 1));
    ASSERT_TRUE(valid);
    // The failure happens on another thread and its reason is checked there. Joining before the
    // read below makes the order certain.
    std::thread failing([this] {
        writeBytes(folder.path() / "text.jpg", {'n', 'o'});
        EXPECT_FALSE(ImageSource::create(folder.path() / "text.jpg"));
        expectFailureReason();
    });
    failing.join();
    EXPECT_TRUE(valid->thumbnail(0, thumbnailOptions(20, true)));
    // The main thread has just read a thumbnail successfully, so any text here would have come
    // from the other thread's failure.
    EXPECT_TRUE(platform::ImagingRuntime::lastFailureReason().empty());
}

TEST_F(ImageSourceTest, PictureAtThePixelLimitIsRead)
{
    // 15811 squared is just under 250 megapixels, 15812 squared just over.
    // Only the header is read.
    EXPECT_TRUE(ImageSource::create(pngHeaderClaiming(15'811)));
    EXPECT_FALSE(ImageSource::create(pngHeaderClaiming(15'812)));
}

TEST_F(ImageSourceTest, OnlyTheFirstImageExists)
{
    const auto source = ImageSource::create(saveJpeg(folder, "frame.jpg", markedPicture(40, 30), 1));
    ASSERT_TRUE(source);
    // Indexes count from zero, so 1 lies just past the single picture. All three reads must come
    // back empty and not fall back to image 0.
    EXPECT_FALSE(source->properties(1));
    EXPECT_FALSE(source->image(1));
    EXPECT_FALSE(source->thumbnail(1, thumbnailOptions(20, true)));
}

} // namespace
