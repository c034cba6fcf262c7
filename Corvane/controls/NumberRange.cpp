/*
 * Finds the numeric limits a control already enforces, giving nullopt for a control of another
 * kind, and limits values to them, with a missing bound leaving its side open.
 */
#include "Corvane/controls/NumberRange.h"

#include <QtGui/QValidator>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

std::optional<double> finite(double bound)
{
    return std::isfinite(bound) ? std::optional<double>(bound) : std::nullopt;
}

} // namespace

std::optional<NumberRange> NumberRange::of(const QWidget& control)
{
    if (const auto* box = qobject_cast<const QDoubleSpinBox*>(&control))
        return NumberRange{box->minimum(), box->maximum()};
    if (const auto* box = qobject_cast<const QSpinBox*>(&control))
        return NumberRange{double(box->minimum()), double(box->maximum())};
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        // An edit without a validator gives null, which qobject_cast passes on, so it ends at the
        // nullopt below.
        if (const auto* validator = qobject_cast<const QDoubleValidator*>(edit->validator()))
            return NumberRange{finite(validator->bottom()), finite(validator->top())};
        if (const auto* validator = qobject_cast<const QIntValidator*>(edit->validator()))
            return NumberRange{double(validator->bottom()), double(validator->top())};
    }
    return std::nullopt;
}

double NumberRange::clamped(double value) const
{
    // The bound is the first argument: a NaN compares false and the bound is returned, whereas
    // swapped arguments would let NaN through.
    if (maximum)
        value = std::min(*maximum, value);
    if (minimum)
        value = std::max(*minimum, value);
    return value;
}

} // namespace corvane
