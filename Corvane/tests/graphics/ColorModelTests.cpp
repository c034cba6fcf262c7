/*
 * Tests the colour models and the conversions between them. Hex texts are parsed to unit
 * components and written back, including the failing forms and whether these print a message. The
 * other tests compare conversions through XYZ, LAB and YUV with known numbers, then go back to
 * bytes and expect the exact starting colour.
 */
#include "Corvane/graphics/CMYKA.h"
#include "Corvane/graphics/HSBA.h"
#include "Corvane/graphics/HSLA.h"
#include "Corvane/graphics/LAB.h"
#include "Corvane/graphics/RGB.h"
#include "Corvane/graphics/RGBA.h"
#include "Corvane/graphics/XYZ.h"
#include "Corvane/graphics/YUV.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace corvane;

namespace {

std::optional<RGBA> parsed(const char* text)
{
    return RGBA::fromHexString(QString::fromUtf8(text));
}

} // namespace

TEST(RGBA, ReadsEachHexFormIgnoringSurroundingWhiteSpace)
{
    struct Case {
        const char* text;
        RGBA expected;
    };
    // In the short forms a digit stands for a doubled pair: 8 means 0x88 = 136, and 136 / 255 = 8
    // / 15.
    const std::vector<Case> cases = {
        {"#f80", {1, 8.0 / 15, 0, 1}},
        {"#f808", {1, 8.0 / 15, 0, 8.0 / 15}},
        {"#ff8000", {1, 128.0 / 255, 0, 1}},
        {"#FF800080", {1, 128.0 / 255, 0, 128.0 / 255}},
        {"#fff ", {1, 1, 1, 1}},
        {"#ff8000\n", {1, 128.0 / 255, 0, 1}},
        {"  #000", {0, 0, 0, 1}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(parsed(entry.text), entry.expected) << entry.text;
}

TEST(RGBA, AWrongNumberOfDigitsWritesItsMessageOtherFailuresAreSilent)
{
    // The message goes to standard output, so it is captured. Five and nine digits print it once
    // each.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(parsed("#12345"));
    EXPECT_FALSE(parsed("#123456789"));
    const auto output = testing::internal::GetCapturedStdout();
    const std::string message = "Invalid hex string, number of chars after '#' should be either 3, 4, 6 or 8\n";
    EXPECT_EQ(output, message + message);

    testing::internal::CaptureStdout();
    // These fail without a message: no leading #, nothing after it, characters that are not hex
    // digits, and white space inside the text.
    for (const char* text : {"ff8000", "#", "#ggg", "#ff80zz", "", "#ff 8000"})
        EXPECT_FALSE(parsed(text)) << text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(RGBA, WritesUpperCaseHexAndLeavesOutAnOpaqueAlpha)
{
    EXPECT_EQ(parsed("#f80")->hexString(), "#FF8800");
    EXPECT_EQ(parsed("#ff8000")->hexString(), "#FF8000");
    EXPECT_EQ(parsed("#FF800080")->hexString(), "#FF800080");
    // 0.999 x 255 = 254.7 is cut to FE, so this alpha counts as not opaque and is written.
    EXPECT_EQ((RGBA{1, 0, 0, 0.999}).hexString(), "#FF0000FE");
    EXPECT_EQ((RGBA{0.5, 0.5, 0.5, 1}).hexString(), "#7F7F7F") << "components are truncated";
    // Because writing truncates, a quotient value / 255 that came back slightly too small would
    // lose 1; trying all 256 byte values rules that out. An alpha of 255 is left out, which
    // shortens the text from 9 to 7 characters.
    for (int value = 0; value < 256; ++value) {
        char text[16];
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", value, 255 - value, value / 2, value);
        ASSERT_EQ(parsed(text)->hexString().toStdString(), std::string(text).substr(0, value == 255 ? 7 : 9));
    }
}

TEST(ColorModels, NamedConstantsAndDescriptions)
{
    EXPECT_EQ(RGBA::black().description(), "RGBA(0.0, 0.0, 0.0, 1.0)");
    EXPECT_EQ((RGBA{1, 0.5, 0.00001, 1}).description(), "RGBA(1.0, 0.5, 1e-05, 1.0)");
    EXPECT_EQ(HSLA::white().description(), "HSLA(0.0, 0.0, 1.0, 1.0)");
    EXPECT_EQ(HSBA::black().description(), "HSBA(0.0, 0.0, 0.0, 1.0)");
    EXPECT_EQ(CMYKA::white().description(), "CMYKA(0.0, 0.0, 0.0, 0.0, 1.0)");
    EXPECT_EQ(RGBA::zero(), RGBA::clear());
    EXPECT_NE(CMYKA::zero(), CMYKA::clear()) << "a clear CMYKA colour is black with alpha 0";
    EXPECT_EQ(CMYKA::clear(), (CMYKA{0, 0, 0, 1, 0}));
    EXPECT_EQ(RGB::black(), (RGB{0, 0, 0}));
}

TEST(ColorModels, ConversionsMatchPublishedReferenceValues)
{
    // XYZ is on a scale where white has a y of 100, not 1.
    const auto white = RGB{255, 255, 255}.xyz();
    EXPECT_NEAR(white.x, 95.05, 0.01);
    EXPECT_NEAR(white.y, 100.0, 0.01);
    EXPECT_NEAR(white.z, 108.9, 0.01);
    EXPECT_EQ(white.rgb(), (RGB{255, 255, 255}));

    // sRGB red in CIE L*a*b* (D65).
    const auto red = RGB{255, 0, 0}.xyz().lab();
    EXPECT_NEAR(red.l, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
    EXPECT_EQ(red.xyz().rgb(), (RGB{255, 0, 0}));
    EXPECT_EQ(XYZ{}.lab(), (LAB{0, 0, 0}));
    // Each with-call replaces one component and keeps the others, so a stays 0.
    EXPECT_EQ(LAB{}.withL(50).withB(-3), (LAB{50, 0, -3}));

    // YUV works on channels from 0 to 1, so full red gives the bare red weights.
    const auto yuv = RGB{255, 0, 0}.yuv();
    EXPECT_NEAR(yuv.y, 0.299, 1e-12);
    EXPECT_NEAR(yuv.u, -0.14713, 1e-12);
    EXPECT_NEAR(yuv.v, 0.615, 1e-12);
    for (const RGB colour : {RGB{255, 0, 0}, RGB{12, 200, 99}, RGB{255, 255, 255}, RGB{0, 0, 0}})
        EXPECT_EQ(colour.yuv().rgb(), colour);
}

TEST(ColorModels, BytesAreClampedAndRoundedHalfAwayFromZero)
{
    // Values outside 0 to 1 are clamped first. 0.5 x 255 = 127.5 rounds up to 128 here, whereas
    // hexString cuts it to 127.
    EXPECT_EQ(RGB::fromUnit(-0.2, 1.7, 0.5), (RGB{0, 255, 128}));
    EXPECT_EQ(RGB::fromUnit(2.0 / 255, 0, 0), (RGB{2, 0, 0}));
    const std::uint8_t bytes[] = {9, 1, 2, 3, 4};
    // The second argument is a byte offset, so the leading 9 is skipped.
    EXPECT_EQ(RGB::fromBytes(bytes, 1), (RGB{1, 2, 3}));
    EXPECT_EQ((RGB{255, 128, 0}).color(), QColor(255, 128, 0));
}
