/*
 * Checks the lookups for file types and codecs, the helpers around an asset writer with its pixel
 * buffers, and the shapes of multi-arrays. The lookups depend on the order of the lists, so
 * positions and sizes are fixed here. The writer test follows a required order: input, adaptor,
 * adding to the writer, start, and only then buffers from the pool.
 */
#include "Corvane/graphics/MediaTypeExtensions.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvane;
using platform::FileType;
using platform::VideoCodecType;

TEST(MediaTypeExtensionsTest, FileTypeExtensionsAndPositions)
{
    const std::pair<FileType, const char*> cases[] = {
        {FileType::jpeg, "jpg"},       {FileType::tiff, "tif"},           {FileType::sunAU, "au"},
        {FileType::enhancedAC3, "eac3"}, {FileType::threeGPP, "3gp"},     {FileType::quickTimeMovie, "mov"},
        {FileType::appleM4V, "m4v"},   {FileType::coreAudioFormat, "caf"}, {FileType::ac3, "ac3"},
    };
    for (const auto& [type, extension] : cases)
        EXPECT_EQ(pathExtension(type), QString::fromLatin1(extension)) << type.rawText();

    ASSERT_EQ(allValues<FileType>().size(), 20u);
    EXPECT_EQ(allValues<FileType>().front(), FileType::ac3);
    EXPECT_EQ(allValues<FileType>().back(), FileType::quickTimeMovie);
    EXPECT_EQ(index(FileType::mpeg4), 13u);
    // Position 0 belongs to ac3, so the 0 for coreAudioFormat is not a place of its own and cannot
    // be used to look the type up again.
    EXPECT_EQ(index(FileType::coreAudioFormat), 0u);

    ASSERT_EQ(videoExtensions().size(), 11u);
    // pathExtension gives 3gp for threeGPP while this list holds 3gpp, so the two must not be
    // assumed to match.
    EXPECT_EQ(std::count(videoExtensions().begin(), videoExtensions().end(), QStringLiteral("3gp")), 0);
    EXPECT_EQ(std::count(videoExtensions().begin(), videoExtensions().end(), QStringLiteral("3gpp")), 1);
    EXPECT_EQ(audioExtensions().size(), 14u);
    EXPECT_EQ(audioExtensions().back(), QStringLiteral("cdda"));
}

TEST(MediaTypeExtensionsTest, CodecList)
{
    const auto& codecs = allValues<VideoCodecType>();
    ASSERT_EQ(codecs.size(), 5u);
    EXPECT_EQ(codecs[2], VideoCodecType::jpeg);
    EXPECT_EQ(index(VideoCodecType::proRes4444), 4u);
    EXPECT_EQ(index(VideoCodecType::proRes422HQ), 0u);
}

TEST(MediaTypeExtensionsTest, WriterInputPoolAndBuffers)
{
    vellora_testing::TemporaryFolder folder;
    platform::AssetWriter writer(folder.path() / "a.mov", FileType::quickTimeMovie);
    platform::VideoSettings settings;
    settings.width = 32;
    settings.height = 16;
    EXPECT_TRUE(canApply(writer, settings));
    // Missing settings cannot be applied, yet an input can be made without them and then reports
    // none.
    EXPECT_FALSE(canApply(writer, std::nullopt));
    const auto input = makeVideoWriterInput(settings);
    EXPECT_EQ(input->mediaType(), platform::MediaType::video);
    EXPECT_EQ(input->outputSettings(), settings);
    EXPECT_FALSE(makeVideoWriterInput(std::nullopt)->outputSettings().has_value());

    platform::AssetWriterInputPixelBufferAdaptor adaptor(input, {32, 16});
    writer.add(input);
    // The pool exists only once writing has started; until then the helper returns null.
    EXPECT_EQ(createBufferFromPool(adaptor), nullptr);
    ASSERT_TRUE(writer.startWriting());
    const auto buffer = createBufferFromPool(adaptor);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(rect(*buffer), (platform::Rect{0, 0, 32, 16}));
    // Four bytes per pixel is the minimum, as rows may be padded. Code that walks the rows has to
    // use this value and not the width.
    EXPECT_GE(bytesPerRow(*buffer), 32u * 4);
    // The base address is read between lock and unlock, and both calls must get the same flags.
    lockBaseAddress(*buffer, platform::PixelBufferLockFlags::readOnly);
    EXPECT_NE(baseAddress(*buffer), nullptr);
    unlockBaseAddress(*buffer, platform::PixelBufferLockFlags::readOnly);
    EXPECT_NE(createBuffer(*adaptor.pixelBufferPool()), nullptr);
    writer.cancelWriting();
}

TEST(MediaTypeExtensionsTest, MultiArrays)
{
    const auto array = multiArrayWithDoubleShape({2, 3, 4, 5});
    EXPECT_EQ(static_cast<int>(array.dataType()), 65600);
    // The strides for 2 x 3 x 4 x 5 are 60, 20, 5 and 1, and the triplet starting at index 1 is
    // the last three.
    EXPECT_EQ(stridesTriplet(array, 1), std::make_tuple(20, 5, 1));
    EXPECT_EQ(array.count(), 120);
    EXPECT_EQ(static_cast<int>(multiArrayWithFloat32Shape({3}).dataType()), 65568);
    EXPECT_THROW(multiArrayWithFloat32Shape({2, -1}), std::invalid_argument);
    // The product is 2^80, which would wrap to 0 in 64 bits, so the overflow has to be noticed
    // before the count is used.
    EXPECT_THROW(multiArrayWithDoubleShape({1LL << 40, 1LL << 40}), std::invalid_argument);
}
