/*
 * Makes plain labels and narrows the bounds of number fields, rewriting the field's text before
 * its validator gets the new range.
 */
#include "Corvane/controls/TextFieldHelpers.h"

#include <QtGui/QValidator>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace corvane {

QLabel* makeLabel(const QRect& frame, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setGeometry(frame);
    label->setFrameShape(QFrame::NoFrame);
    label->setAutoFillBackground(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

void setIntegerMinMax(QLineEdit& field, int minimum, int maximum)
{
    // The field hands out its validator as const, but setting the range changes it.
    QValidator* validator = const_cast<QValidator*>(field.validator());
    auto* integers = qobject_cast<QIntValidator*>(validator);
    auto* decimals = qobject_cast<QDoubleValidator*>(validator);
    if (!integers && !decimals)
        return;
    // Text that is not a whole number reads as 0, so an empty field with bounds 5 to 20 becomes 5.
    const int value = std::max(minimum, std::min(maximum, field.text().toInt()));
    field.setText(QString::number(value));
    if (integers)
        integers->setRange(minimum, maximum);
    else
        decimals->setRange(minimum, maximum, decimals->decimals());
}

} // namespace corvane
