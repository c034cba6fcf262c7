/*
 * Shared formatting and byte conversion for colour components.
 */
#include "Corvane/graphics/ColorComponents.h"

#include "Corvane/foundation/text/ShortestDecimalText.h"

#include <algorithm>
#include <cmath>

namespace corvane {

QString colorDescription(const char* name, std::initializer_list<double> components)
{
    QString text = QString::fromLatin1(name) + QLatin1Char('(');
    bool first = true;
    for (const double component : components) {
        if (!first)
            text += QStringLiteral(", ");
        text += shortestDecimalText(component);
        first = false;
    }
    return text + QLatin1Char(')');
}

unsigned char unitToByte(double unit)
{
    // Tested first because clamp() lets not-a-number through, and converting that to an integer is
    // undefined.
    if (std::isnan(unit))
        return 0;
    // Clamping before the cast keeps the value within a byte: 0.5 becomes 127.5 and then 128, 1.2
    // becomes 255.
    return static_cast<unsigned char>(std::round(std::clamp(unit * 255.0, 0.0, 255.0)));
}

} // namespace corvane
