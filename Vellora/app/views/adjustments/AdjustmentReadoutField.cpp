/*
 * Turns a fraction into whole-percent text, with an optional plus sign, and keeps the number
 * itself beside the text.
 */
#include "Vellora/app/views/adjustments/AdjustmentReadoutField.h"

#include <QtGui/QFontMetrics>

#include <cmath>

namespace vellora {

AdjustmentReadoutField::AdjustmentReadoutField(bool sign, QWidget* parent)
    : ValueLabel(parent)
    , showsSign(sign)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-100%")) + 4);
    setDoubleValue(0);
}

void AdjustmentReadoutField::setDoubleValue(double newValue)
{
    // Kept unrounded: 0.256 reads "26%", yet doubleValue() still returns 0.256. A value that is
    // not finite is kept too, but reads "0%".
    value = newValue;
    // Rounded first, so that a value just below zero reads "0%", not "-0%".
    const long percent = std::isfinite(newValue) ? std::lround(newValue * 100) : 0;
    const QString sign = showsSign && percent > 0 ? QStringLiteral("+") : QString();
    setText(sign + QString::number(percent) + QLatin1Char('%'));
}

} // namespace vellora
