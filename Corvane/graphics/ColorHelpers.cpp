/*
 * Converts between QColor and the RGBA model and builds colours from texts, greys, random numbers
 * and names. Most of the builders go through colorFromRGBA(), which narrows the components to the
 * floats QColor takes. In the other direction, hexString() reads a colour through rgbaOf().
 */
#include "Corvane/graphics/ColorHelpers.h"

#include "Corvane/foundation/text/RandomSource.h"

#include <algorithm>
#include <array>
#include <utility>

namespace corvane {

std::optional<QColor> colorFromHexString(QStringView text)
{
    const auto rgba = RGBA::fromHexString(text);
    if (!rgba)
        return std::nullopt;
    return colorFromRGBA(*rgba);
}

QColor colorFromRGBA(const RGBA& rgba)
{
    return QColor::fromRgbF(static_cast<float>(rgba.r), static_cast<float>(rgba.g), static_cast<float>(rgba.b),
        static_cast<float>(rgba.a));
}

RGBA rgbaOf(const QColor& color)
{
    // A QColor may be held in another model such as HSV, so it is converted before its components
    // are read.
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QString hexString(const QColor& color)
{
    return rgbaOf(color).hexString();
}

QLinearGradient gradient(const QColor& color)
{
    QLinearGradient result;
    result.setColorAt(0, color);
    result.setColorAt(1, color);
    return result;
}

QColor withAlphaBlending(const QColor& color, double alpha)
{
    QColor blended = color.toRgb();
    // Scales the opacity the colour already has: 0.5 with an alpha of 0.25 leaves 0.125.
    blended.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return blended;
}

QColor grayColor(double gray, double alpha)
{
    return colorFromRGBA({gray, gray, gray, alpha});
}

QColor randomColor()
{
    // The remainder is 0 to 99, so a component never reaches 1.
    const auto component = [] { return static_cast<double>(RandomSource::next32() % 100) / 100.0; };
    // Separate statements fix which drawn number goes to which component.
    const double red = component();
    const double green = component();
    const double blue = component();
    return colorFromRGBA({red, green, blue, RGBA::white().a});
}

QColor systemColor(SystemColor name)
{
    // Built once, on the first call.
    static const std::array<std::pair<SystemColor, RGBA>, 12> table = {{
        {SystemColor::blue, {0, 0, 1, 1}},
        {SystemColor::brown, {0.6, 0.4, 0.2, 1}},
        {SystemColor::cyan, {0, 1, 1, 1}},
        {SystemColor::darkGray, {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}},
        {SystemColor::gray, {0.5, 0.5, 0.5, 1}},
        {SystemColor::green, {0, 1, 0, 1}},
        {SystemColor::lightGray, {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}},
        {SystemColor::magenta, {1, 0, 1, 1}},
        {SystemColor::orange, {1, 0.5, 0, 1}},
        {SystemColor::purple, {0.5, 0, 0.5, 1}},
        {SystemColor::red, {1, 0, 0, 1}},
        {SystemColor::yellow, {1, 1, 0, 1}},
    }};
    // The result is used without a test for the end, which relies on the table having a row for
    // every SystemColor; a new name needs a row too.
    const auto found = std::find_if(table.begin(), table.end(), [name](const auto& entry) { return entry.first == name; });
    return colorFromRGBA(found->second);
}

} // namespace corvane
