/*
 * Converts between hexadecimal text and QColor inside QVariants, leaving parsing and formatting to
 * the colour helpers. Input of the wrong type falls back to black in both directions.
 */
#include "Corvane/graphics/HexNSColorTransformer.h"

#include "Corvane/graphics/ColorHelpers.h"

#include <memory>

namespace corvane {

const QString& HexNSColorTransformer::name()
{
    static const QString text = QStringLiteral("HexNSColorTransformer");
    return text;
}

void HexNSColorTransformer::registerIfNeeded()
{
    platform::ValueTransformer::registerIfAbsent(name(), [] { return std::make_shared<HexNSColorTransformer>(); });
}

QVariant HexNSColorTransformer::transformedValue(const QVariant& value) const
{
    // An empty QVariant has no string type either, so a missing value also ends here.
    if (value.typeId() != QMetaType::QString)
        return QColor(Qt::black);
    if (const auto color = colorFromHexString(value.toString()))
        return *color;
    // An invalid QVariant keeps unparsable text distinct from the black given for a missing value.
    return {};
}

QVariant HexNSColorTransformer::reverseTransformedValue(const QVariant& value) const
{
    if (value.typeId() != QMetaType::QColor)
        return hexString(QColor(Qt::black));
    return hexString(value.value<QColor>());
}

} // namespace corvane
