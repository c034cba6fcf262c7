/*
 * Checks two kinds of table: enumerations backed by strings, which convert to and from their raw
 * values, and numeric ranges that decide whether a value is acceptable. Lookup by raw value is
 * exact and gives nothing for an unknown text.
 */
#include "Platform/foundation/StringEnumeration.h"
#include "Platform/foundation/ValueLimits.h"
#include "Platform/media/FileType.h"
#include "Platform/media/VideoCodecType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

using namespace platform;

TEST(StringEnumerationTest, RawValuesCasesAndHashComeFromTheTable)
{
    EXPECT_EQ(FileType(FileType::mpeg4).rawValue(), QStringLiteral("public.mpeg-4"));
    EXPECT_EQ(VideoCodecType(VideoCodecType::proRes4444).rawText(), "ap4h");
    EXPECT_EQ(VideoCodecType::fromRawValue("hvc1"), VideoCodecType::hevc);
    EXPECT_EQ(FileType::fromRawValue(QStringLiteral("com.apple.m4v-video")), FileType::appleM4V);
    // Exact match only.
    EXPECT_EQ(VideoCodecType::fromRawValue("AVC1"), std::nullopt);
    EXPECT_EQ(VideoCodecType::fromRawValue(""), std::nullopt);
    EXPECT_EQ(FileType::fromRawValue(QStringLiteral("public.mpeg-4 ")), std::nullopt);

    const auto codecs = VideoCodecType::allCases();
    ASSERT_EQ(codecs.size(), 9u);
    EXPECT_EQ(codecs.front(), VideoCodecType::h264);
    EXPECT_EQ(codecs.back(), VideoCodecType::proRes4444);
    // Needs the type's hash and equality; a size below 9 would mean that two cases compare equal.
    std::unordered_set<VideoCodecType> distinct(codecs.begin(), codecs.end());
    EXPECT_EQ(distinct.size(), 9u);
    for (const VideoCodecType codec : codecs)
        EXPECT_EQ(VideoCodecType::fromRawValue(codec.rawValue()), codec);
}

TEST(ValueLimitsTest, RangesRefuseNotANumberAndTheirBounds)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(ValueLimits::framesPerSecond.contains(240));
    EXPECT_TRUE(ValueLimits::framesPerSecond.contains(0.001));
    EXPECT_TRUE(ValueLimits::framesPerSecond.contains(1.0 / 3600));
    // The lower bound lies between 1/3601 and 1/3600, and the upper between 240 and 240.001. NaN
    // compares false with everything, so a range that only looked for values outside its bounds
    // would let it in.
    for (const double refused : {0.0, -1.0, 1.0 / 3601, 1e-5, 240.001, nan, infinity, 1e9})
        EXPECT_FALSE(ValueLimits::framesPerSecond.contains(refused)) << refused;
    EXPECT_FALSE(ValueLimits::finiteReal.contains(-infinity));
    EXPECT_FALSE(ValueLimits::zoom.contains(0));
    EXPECT_TRUE(ValueLimits::imageSide.contains(16384));
    EXPECT_FALSE(ValueLimits::imageSide.contains(16385));
    EXPECT_FALSE(ValueLimits::encodedSide.contains(1));
}
