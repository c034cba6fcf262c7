#pragma once

#include <QtCore/QRect>

class QLabel;
class QLineEdit;
class QWidget;

namespace corvane {

// A read-only label at `frame`: no frame, no background, not selectable.
QLabel* makeLabel(const QRect& frame, QWidget* parent = nullptr);
// Only for a field whose number validator formats its value: clamps the
// field's whole number to the maximum, then raises it to the minimum, and
// gives the validator those bounds. A field without one is left alone.
void setIntegerMinMax(QLineEdit& field, int minimum, int maximum);

} // namespace corvane
