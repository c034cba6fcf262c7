#pragma once

// Filling, reading and acting on a control in one call. A control's value is
// its user property (a line edit's text, a spin box's or slider's value, a
// button's checked state; a label's text); the numeric and text accessors
// convert to and from it.

#include "Corvane/controls/ControlSize.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <optional>

namespace corvane {

QVariant objectValue(const QWidget& control);
void setObjectValue(QWidget& control, const QVariant& value);
double float64Value(const QWidget& control);
void setFloat64Value(QWidget& control, double value);
QString stringValue(const QWidget& control);
void setStringValue(QWidget& control, const QString& value);

// Set the value, then enable or disable the control.
void enableWith(QWidget& control, const QString& value);
void enableWith(QWidget& control, std::int64_t value);
void enableWith(QWidget& control, float value);
void enableWith(QWidget& control, double value);
void disableWith(QWidget& control, const QString& value);
void disableWith(QWidget& control, std::int64_t value);
void disableWith(QWidget& control, float value);
void disableWith(QWidget& control, double value);

// Writes through the control's value binding (ValueBinding.h) when it has one:
// the value lands on the bound object's key path, and only when both are
// there; the control follows the model. Without a binding the value is set on
// the control itself: key "doubleValue" or "stringValue" is its value, any
// other key the property of that name.
void setObjectBindingValue(QWidget& control, const QVariant& value, const QString& key);
void setFloatBindingValue(QWidget& control, std::int64_t value);
void setFloatBindingValue(QWidget& control, float value);
void setDoubleBindingValue(QWidget& control, double value);
void setNumberBindingValue(QWidget& control, const QVariant& number);
void setStringBindingValue(QWidget& control, const QString& value);

// Reads the value, clears it and sets it again, so the control redraws it.
void reloadObjectValue(QWidget& control);

// The control's action: the name of an invocable method, taking the sender as
// a QObject* or nothing, sent through the action router: to the target, or
// without one along the responder chain.
void setTarget(QWidget& control, QObject* target, const char* action);
QObject* target(const QWidget& control);
QByteArray action(const QWidget& control);
// Sends the action from the control; nothing without an action.
void performAction(QWidget& control);

// The size a control is drawn at: its font is the system font of that size.
// A control that was never given one is regular.
ControlSize controlSize(const QWidget& control);
void setControlSize(QWidget& control, ControlSize size);
void setLargestControlSize(QWidget& control);

// The display format of a date and time input, or none.
std::optional<QString> dateFormat(const QWidget& control);

} // namespace corvane
