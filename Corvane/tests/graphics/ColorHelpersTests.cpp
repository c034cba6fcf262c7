/*
 * Tests the helpers around QColor and the value transformer between hex texts and colours. The
 * helpers convert, blend and name colours; the transformer is registered once under its name,
 * looked up there, and then used in both directions with good and unusable input.
 */
#include "Corvane/graphics/ColorHelpers.h"
#include "Corvane/graphics/HexNSColorTransformer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;

TEST(ColorHelpers, HexTextsAndComponentsOfQColor)
{
    EXPECT_EQ(colorFromHexString(u"#ff8000"), QColor(255, 128, 0));
    EXPECT_FALSE(colorFromHexString(u"ff8000"));
    EXPECT_EQ(hexString(colorFromRGBA({1, 0.5, 0, 1})), "#FF7F00");
    // Components are cut, not rounded: 0.5 x 255 = 127.5 becomes 7F. An alpha below 1 adds a
    // fourth pair of digits.
    EXPECT_EQ(hexString(colorFromRGBA({1, 0.5, 0, 0.5})), "#FF7F007F");
    EXPECT_EQ(rgbaOf(QColor(Qt::black)), RGBA::black());
}

TEST(ColorHelpers, BlendingTowardTransparentKeepsTheColour)
{
    const QColor red(Qt::red);
    const auto quarter = withAlphaBlending(red, 0.25);
    // QColor::rgb() reports alpha as opaque, so this compares the colour alone.
    EXPECT_EQ(quarter.rgb(), red.rgb());
    EXPECT_NEAR(quarter.alphaF(), 0.25, 1e-4);
    EXPECT_EQ(withAlphaBlending(red, 1), red);
    EXPECT_EQ(withAlphaBlending(red, 0).alpha(), 0);
}

TEST(ColorHelpers, AOneColourGradientHasNoUndefinedStop)
{
    const auto stops = gradient(QColor(Qt::blue)).stops();
    ASSERT_EQ(stops.size(), 2);
    for (const auto& stop : stops) {
        // Spacing stops by count - 1 would place a lone colour at 0 / 0, which is not a number.
        EXPECT_FALSE(std::isnan(stop.first));
        EXPECT_EQ(stop.second, QColor(Qt::blue));
    }
}

TEST(ColorHelpers, NamedRandomAndGreyColours)
{
    EXPECT_EQ(systemColor(SystemColor::orange), colorFromRGBA({1, 0.5, 0, 1}));
    EXPECT_EQ(systemColor(SystemColor::brown), colorFromRGBA({0.6, 0.4, 0.2, 1}));
    EXPECT_EQ(systemColor(SystemColor::yellow), QColor(Qt::yellow));
    EXPECT_EQ(grayColor(0.7, 1), colorFromRGBA({0.7, 0.7, 0.7, 1}));
    // Random output can just be sampled; the bound keeps components away from full white.
    for (int draw = 0; draw < 200; ++draw) {
        const auto colour = rgbaOf(randomColor());
        EXPECT_EQ(colour.a, 1);
        for (const double component : {colour.r, colour.g, colour.b})
            ASSERT_LT(component, 0.995);
    }
}

TEST(HexNSColorTransformer, TransformsBothWaysAndRegistersOnce)
{
    HexNSColorTransformer::registerIfNeeded();
    const auto first = platform::ValueTransformer::forName("HexNSColorTransformer");
    ASSERT_NE(first, nullptr);
    HexNSColorTransformer::registerIfNeeded();
    EXPECT_EQ(platform::ValueTransformer::forName("HexNSColorTransformer"), first);

    EXPECT_TRUE(first->allowsReverseTransformation());
    EXPECT_EQ(first->transformedValue(QString("#ff8000")).value<QColor>(), QColor(255, 128, 0));
    // An empty text gives an invalid variant, while a missing value gives black.
    EXPECT_FALSE(first->transformedValue(QString("")).isValid());
    EXPECT_EQ(first->transformedValue(QVariant()).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(first->reverseTransformedValue(QVariant::fromValue(colorFromRGBA({1, 0.5, 0, 1}))).toString(), "#FF7F00");
    // Qt can turn the string "red" into a colour by itself, but the transformer answers black for
    // a value that is not a colour.
    EXPECT_EQ(first->reverseTransformedValue(QString("red")).toString(), "#000000");
}
