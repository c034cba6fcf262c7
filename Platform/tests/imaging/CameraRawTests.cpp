/*
 * Builds a small camera raw file in memory and checks how it is read, through ImageSource at 8
 * bits and through ImageRecipe and RenderContext as floats. The picture is blue with a red square
 * in one corner, so a single pixel shows whether rows, channels and orientation came out right.
 * The same bytes are used from a file, from memory and cut short.
 */
#include "Platform/imaging/ImageSource.h"

#include "testing/TemporaryFolder.h"

#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/RenderContext.h"
#include <gtest/gtest.h>
#include <cmath>
#include <algorithm>

#include <any>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using platform::Image;
using platform::ImageSource;
using platform::ImageSourceOptions;

namespace {

// Appends numbers lowest byte first, whatever the byte order of the machine, to match the "II"
// mark at the start of the file.
class LittleEndianWriter {
public:
    std::vector<std::uint8_t> bytes;

    void u16(unsigned value) { append(value, 2); }
    void u32(std::uint32_t value) { append(value, 4); }
    // Takes the lowest count bytes of the value: 0x1234 with a count of 2 gives 34 12.
    void append(std::uint32_t value, int count)
    {
        for (int index = 0; index < count; ++index)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
    }
};

// A small linear (already demosaicked) DNG, 16 bits a sample: blue with a red
// square in its stored top-left corner, recording an EXIF orientation.
std::vector<std::uint8_t> linearDng(int width, int height, int orientation)
{
    // One directory entry, with its value already encoded. The count is in units of the type, not
    // bytes: three shorts have count 3 and fill 6 bytes.
    struct Entry {
        unsigned tag, type;
        std::uint32_t count;
        std::vector<std::uint8_t> value;
    };
    const auto shorts = [](std::initializer_list<unsigned> values) {
        LittleEndianWriter writer;
        for (const unsigned value : values)
            writer.u16(value);
        return writer.bytes;
    };
    const auto longs = [](std::initializer_list<std::uint32_t> values) {
        LittleEndianWriter writer;
        for (const std::uint32_t value : values)
            writer.u32(value);
        return writer.bytes;
    };
    // Includes the closing zero, which the counts below include as well: "Vellora" is 8 and "Test"
    // is 5.
    const auto text = [](const std::string& value) {
        return std::vector<std::uint8_t>(value.c_str(), value.c_str() + value.size() + 1);
    };
    // Each number is written over a denominator of 1, so it takes 8 bytes.
    const auto rationals = [](std::initializer_list<std::int32_t> numerators) {
        LittleEndianWriter writer;
        for (const std::int32_t numerator : numerators) {
            writer.u32(static_cast<std::uint32_t>(numerator));
            writer.u32(1);
        }
        return writer.bytes;
    };
    enum { byteType = 1, asciiType = 2, shortType = 3, longType = 4, rationalType = 5, sRationalType = 10 };

    LittleEndianWriter pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Whole-number division sets the square's size: a 64 by 48 picture gets one of 12 by 9
            // pixels.
            const bool marker = x < width / 5 && y < height / 5;
            pixels.u16(marker ? 60000 : 3000);
            pixels.u16(3000);
            pixels.u16(marker ? 3000 : 60000);
        }
    }
    const std::uint32_t w = static_cast<std::uint32_t>(width);
    const std::uint32_t h = static_cast<std::uint32_t>(height);
    // Entries stand in ascending tag order, as TIFF requires, and a new one has to keep that
    // order. Its count must agree with the encoded value, because the count is written as given
    // and not checked.
    std::vector<Entry> entries{
        {254, longType, 1, longs({0})},
        {256, longType, 1, longs({w})},
        {257, longType, 1, longs({h})},
        {258, shortType, 3, shorts({16, 16, 16})},
        {259, shortType, 1, shorts({1})},     // uncompressed
        {262, shortType, 1, shorts({34892})}, // linear raw
        {271, asciiType, 8, text("Vellora")},
        {272, asciiType, 5, text("Test")},
        {273, longType, 1, {}}, // strip offset, filled in below
        {274, shortType, 1, shorts({static_cast<unsigned>(orientation)})},
        {277, shortType, 1, shorts({3})},
        {278, longType, 1, longs({h})},
        {279, longType, 1, longs({static_cast<std::uint32_t>(pixels.bytes.size())})},
        {284, shortType, 1, shorts({1})},
        {50706, byteType, 4, {1, 4, 0, 0}}, // DNG version 1.4
        {50708, asciiType, 13, text("Vellora Test")},
        {50717, longType, 1, longs({65535})},
        {50721, sRationalType, 9, rationals({1, 0, 0, 0, 1, 0, 0, 0, 1})},
        {50728, rationalType, 3, rationals({1, 1, 1})},
        {50778, shortType, 1, shorts({21})},
    };
    const std::uint32_t directoryOffset = 8;
    // The directory is a 2-byte count, 12 bytes for each entry and a 4-byte link to the next. With
    // 20 entries the data starts at 8 + 2 + 240 + 4 = 254.
    const std::uint32_t dataOffset = directoryOffset + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    LittleEndianWriter file;
    file.bytes = {'I', 'I', 42, 0};
    file.u32(directoryOffset);
    file.u16(static_cast<unsigned>(entries.size()));
    std::vector<std::uint8_t> valueData;
    for (auto& entry : entries) {
        file.u16(entry.tag);
        file.u16(entry.type);
        file.u32(entry.count);
        if (entry.tag == 273)
            entry.value = longs({0}); // patched once the value data is laid out
        // TIFF keeps a value of up to 4 bytes in the entry itself, padded here with zeros; a
        // longer one is replaced by its offset in the file.
        if (entry.value.size() <= 4) {
            std::vector<std::uint8_t> inline4 = entry.value;
            inline4.resize(4, 0);
            file.bytes.insert(file.bytes.end(), inline4.begin(), inline4.end());
        } else {
            file.u32(dataOffset + static_cast<std::uint32_t>(valueData.size()));
            valueData.insert(valueData.end(), entry.value.begin(), entry.value.end());
            // Padding to an even length keeps the next value on an even offset, as TIFF asks.
            if (valueData.size() % 2)
                valueData.push_back(0);
        }
    }
    // A zero link ends the chain of directories.
    file.u32(0);
    // Known just now, since the pixels follow all the longer values.
    const std::uint32_t stripOffset = dataOffset + static_cast<std::uint32_t>(valueData.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].tag == 273) {
            LittleEndianWriter offset;
            offset.u32(stripOffset);
            // The directory's entries begin at 10 and each has its value 8 bytes in. The strip
            // offset is entry 8, so it is patched at 10 + 96 + 8 = 114.
            std::copy(offset.bytes.begin(), offset.bytes.end(), file.bytes.begin() + 10 + 12 * index + 8);
        }
    }
    file.bytes.insert(file.bytes.end(), valueData.begin(), valueData.end());
    file.bytes.insert(file.bytes.end(), pixels.bytes.begin(), pixels.bytes.end());
    return file.bytes;
}

// Tests red high and blue low, leaving room for the colour conversion to shift the exact levels.
bool isReddish(const Image& image, int x, int y)
{
    const std::uint8_t* pixel = image.bitmap().pixel(x, y);
    return pixel[0] > 200 && pixel[2] < 128;
}

// Asks for a thumbnail turned as the orientation says, with its longer side at most the given
// size.
ImageSourceOptions upright(double maxPixelSize)
{
    ImageSourceOptions options;
    options.createThumbnailWithTransform = true;
    options.thumbnailMaxPixelSize = maxPixelSize;
    return options;
}

TEST(CameraRawTest, DevelopsThroughTheSameReader)
{
    vellora_testing::TemporaryFolder folder;
    const auto dng = linearDng(64, 48, 6);
    const auto path = folder.path() / "IMG_0001.DNG";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(dng.data()),
                                                static_cast<std::streamsize>(dng.size()));

    // Reading by path and reading from bytes must give the same results, so both sources go
    // through the same checks.
    for (const auto& source : {ImageSource::create(path), ImageSource::create(dng)}) {
        ASSERT_TRUE(source);
        const auto properties = source->properties(0);
        ASSERT_TRUE(properties);
        // Properties describe the picture as stored: 64 by 48, with the orientation reported and
        // not applied.
        EXPECT_EQ(std::any_cast<std::int64_t>(properties->at("PixelWidth")), 64);
        EXPECT_EQ(std::any_cast<std::int64_t>(properties->at("PixelHeight")), 48);
        EXPECT_EQ(std::any_cast<std::int64_t>(properties->at("Orientation")), 6);

        // The whole image is not turned either, so the red square is still at the top left.
        const auto whole = source->image(0);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->width(), 64);
        EXPECT_TRUE(isReddish(*whole, 1, 1));

        // Full size (never enlarged), and small enough for a half-size development.
        for (const double limit : {200.0, 20.0}) {
            SCOPED_TRACE(limit);
            // Orientation 6 asks for a quarter turn clockwise: 64 by 48 becomes 48 by 64 and the
            // square moves to the top right. A limit of 20 scales 64 to 20 and 48 to 15.
            const auto thumbnail = source->thumbnail(0, upright(limit));
            ASSERT_TRUE(thumbnail);
            EXPECT_EQ(thumbnail->width(), limit == 200 ? 48 : 15);
            EXPECT_EQ(thumbnail->height(), limit == 200 ? 64 : 20);
            EXPECT_TRUE(isReddish(*thumbnail, thumbnail->width() - 1, 0));
            EXPECT_FALSE(isReddish(*thumbnail, 0, 0));
        }
    }
}

TEST(CameraRawTest, ARecipeDevelopsAtSixteenBits)
{
    vellora_testing::TemporaryFolder folder;
    const auto dng = linearDng(40, 30, 1);
    const auto path = folder.path() / "IMG_0002.dng";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(dng.data()),
                                                static_cast<std::streamsize>(dng.size()));
    const auto recipe = platform::ImageRecipe::contentsOf(path);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->extent(), (platform::Rect{0, 0, 40, 30}));
    // Four floats for each pixel; the row length passed to render is counted in floats, 40 * 4,
    // and not in bytes.
    std::vector<float> pixels(40 * 30 * 4);
    ASSERT_TRUE(platform::RenderContext().render(*recipe, recipe->extent(), pixels.data(), 40 * 4));
    // Levels between the 8-bit steps show the development kept its depth.
    const bool finerThanEightBits = std::any_of(pixels.begin(), pixels.end(), [](float value) {
        // A level that came from 8 bits lands on a whole step, as 51 / 255 gives 51. Being more
        // than 0.02 from one is beyond rounding error.
        const double steps = value * 255.0;
        return std::abs(steps - std::round(steps)) > 0.02;
    });
    EXPECT_TRUE(finerThanEightBits);
    // Rows run top-down: the red marker sits in the stored top-left corner.
    EXPECT_GT(pixels[0], 0.6f);
    // Index 2 is the blue of the first pixel, low inside the red square.
    EXPECT_LT(pixels[2], 0.5f);
}

TEST(CameraRawTest, DamagedRawFilesGiveNoImage)
{
    auto dng = linearDng(64, 48, 1);
    // The directory and its values fit in the first few hundred bytes, so half the file keeps them
    // whole and loses about half of the pixels.
    dng.resize(dng.size() / 2);
    const auto source = ImageSource::create(dng);
    // Refusing the file at once is as acceptable as opening it and then giving no image.
    if (source) {
        EXPECT_FALSE(source->image(0));
    }
}

} // namespace
