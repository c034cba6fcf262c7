/*
 * Finds colours by name in a small constant table. The accessors go through the same lookup as
 * other callers, so each value is written once.
 */
#include "Vellora/app/views/common/NamedColors.h"

#include <QtCore/QString>

#include <array>

namespace vellora {

namespace {

struct NamedColor {
    // Points at a string literal, which lasts as long as the program, so the table owns no text.
    QStringView name;
    QRgb value;
};

// The application is always dark, so each colour has its dark value only.
constexpr std::array<NamedColor, 5> table{{
    {u"DeruvDefaultButtonColor", qRgb(0x4c, 0xa8, 0xff)},
    {u"DeruvPressedButtonColor", qRgb(0x6a, 0x4c, 0xf2)},
    {u"DeruvTextDefaultColor", qRgb(0xf2, 0xf2, 0xf7)},
    {u"ChartPrimaryCurveColor", qRgb(0xff, 0xa6, 0x2b)},
    {u"ChartSecondaryCurveColor", qRgb(0x5a, 0xd1, 0xe8)},
}};

} // namespace

QColor NamedColors::named(QStringView name)
{
    // The whole name must match, letter case included. A miss falls through to qFatal(), which
    // does not return, so no fallback colour is needed.
    for (const auto& color : table) {
        if (color.name == name)
            return QColor::fromRgb(color.value);
    }
    qFatal("Missing named colour %s", qPrintable(name.toString()));
}

QColor NamedColors::deruvDefaultButtonColor() { return named(u"DeruvDefaultButtonColor"); }
QColor NamedColors::deruvPressedButtonColor() { return named(u"DeruvPressedButtonColor"); }
QColor NamedColors::deruvTextDefaultColor() { return named(u"DeruvTextDefaultColor"); }
QColor NamedColors::chartPrimaryCurveColor() { return named(u"ChartPrimaryCurveColor"); }
QColor NamedColors::chartSecondaryCurveColor() { return named(u"ChartSecondaryCurveColor"); }

} // namespace vellora
