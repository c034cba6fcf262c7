/*
 * Reads and writes a widget's main value without knowing its class, through Qt's meta-object
 * system. The typed getters and setters convert around objectValue() and setObjectValue(), which
 * share the property that valueProperty() picks. The binding setters write to the observed object
 * when the control has a ValueBinding, else to the control itself. Target, action and control size
 * are kept as dynamic properties on the widget.
 */
#include "Corvane/controls/ControlHelpers.h"

#include "Corvane/controls/FontHelpers.h"
#include "Corvane/controls/KeyPath.h"
#include "Corvane/controls/ValueBinding.h"
#include "Platform/appkit/ActionRouter.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QPointer>
#include <QtWidgets/QDateTimeEdit>

namespace corvane {

namespace {

constexpr const char* targetProperty = "corvaneTarget";
constexpr const char* actionProperty = "corvaneAction";

// Prefers the property Qt marks as USER, such as a spin box's `value`, else takes one named
// `text`, as a label has. The result is invalid when the widget has neither, and callers check for
// that.
QMetaProperty valueProperty(const QWidget& control)
{
    const QMetaObject* meta = control.metaObject();
    const QMetaProperty user = meta->userProperty();
    if (user.isValid())
        return user;
    const int text = meta->indexOfProperty("text");
    return text >= 0 ? meta->property(text) : QMetaProperty();
}

template <typename Value>
void setValueThenEnable(QWidget& control, Value value, bool enabled)
{
    // Chosen at compile time, since a QString has no conversion to double. Every number type goes
    // through double, so an integer beyond 2^53 may be rounded.
    if constexpr (std::is_same_v<Value, QString>)
        setStringValue(control, value);
    else
        setFloat64Value(control, double(value));
    control.setEnabled(enabled);
}

} // namespace

QVariant objectValue(const QWidget& control)
{
    const QMetaProperty property = valueProperty(control);
    return property.isValid() ? property.read(&control) : QVariant();
}

void setObjectValue(QWidget& control, const QVariant& value)
{
    const QMetaProperty property = valueProperty(control);
    if (!property.isValid())
        return;
    QVariant converted = value;
    // convert() changes the copy in place. When it fails, as for an invalid variant, the property
    // type's default is written instead: "abc" for an int property writes 0.
    if (converted.convert(property.metaType()))
        property.write(&control, converted);
    else
        property.write(&control, QVariant(property.metaType()));
}

double float64Value(const QWidget& control)
{
    // Text that is no number reads as 0, and so does a widget without a value property.
    return objectValue(control).toDouble();
}

void setFloat64Value(QWidget& control, double value)
{
    const QMetaProperty property = valueProperty(control);
    // A text property gets the number formatted here with 15 significant digits, so 0.1 + 0.2
    // shows as 0.3 and 2.0 as 2.
    if (property.metaType() == QMetaType::fromType<QString>())
        setObjectValue(control, QString::number(value, 'g', 15));
    else
        setObjectValue(control, value);
}

QString stringValue(const QWidget& control)
{
    return objectValue(control).toString();
}

void setStringValue(QWidget& control, const QString& value)
{
    setObjectValue(control, value);
}

void enableWith(QWidget& control, const QString& value) { setValueThenEnable(control, value, true); }
void enableWith(QWidget& control, std::int64_t value) { setValueThenEnable(control, value, true); }
void enableWith(QWidget& control, float value) { setValueThenEnable(control, value, true); }
void enableWith(QWidget& control, double value) { setValueThenEnable(control, value, true); }
void disableWith(QWidget& control, const QString& value) { setValueThenEnable(control, value, false); }
void disableWith(QWidget& control, std::int64_t value) { setValueThenEnable(control, value, false); }
void disableWith(QWidget& control, float value) { setValueThenEnable(control, value, false); }
void disableWith(QWidget& control, double value) { setValueThenEnable(control, value, false); }

void setObjectBindingValue(QWidget& control, const QVariant& value, const QString& key)
{
    // A bound control is not written here: the value goes to the observed object's key path and
    // `key` is ignored. With no observed object or an empty path the value is dropped.
    if (const auto binding = ValueBinding::of(control)) {
        if (binding->observedObject && !binding->observedKeyPath.isEmpty())
            setValueForKeyPath(*binding->observedObject, binding->observedKeyPath, value);
        return;
    }
    // These two keys select a conversion and the control's main value; any other key is used as a
    // Qt property name, and setProperty() adds a dynamic property when the class declares none of
    // that name.
    if (key == u"doubleValue")
        setFloat64Value(control, value.toDouble());
    else if (key == u"stringValue")
        setStringValue(control, value.toString());
    else
        control.setProperty(key.toUtf8().constData(), value);
}

void setFloatBindingValue(QWidget& control, std::int64_t value)
{
    // The variant keeps the 64-bit integer type for an observed object; only an unbound control
    // receives it as a double.
    setObjectBindingValue(control, QVariant::fromValue(value), QStringLiteral("doubleValue"));
}

void setFloatBindingValue(QWidget& control, float value)
{
    setObjectBindingValue(control, QVariant::fromValue(value), QStringLiteral("doubleValue"));
}

void setDoubleBindingValue(QWidget& control, double value)
{
    setObjectBindingValue(control, QVariant::fromValue(value), QStringLiteral("doubleValue"));
}

void setNumberBindingValue(QWidget& control, const QVariant& number)
{
    setObjectBindingValue(control, number, QStringLiteral("doubleValue"));
}

void setStringBindingValue(QWidget& control, const QString& value)
{
    setObjectBindingValue(control, value, QStringLiteral("stringValue"));
}

void reloadObjectValue(QWidget& control)
{
    const QVariant value = objectValue(control);
    // Writing an invalid value first resets the property to its type's default. Many Qt setters
    // ignore an unchanged value, so writing the same one back directly could have no effect.
    setObjectValue(control, QVariant());
    setObjectValue(control, value);
}

void setTarget(QWidget& control, QObject* target, const char* action)
{
    // Held as a QPointer, so target() returns null once the object is destroyed instead of a
    // dangling address.
    control.setProperty(targetProperty, QVariant::fromValue(QPointer<QObject>(target)));
    // QByteArray copies the characters, so `action` need not outlive the call. A null `action` is
    // stored as an empty name, for which performAction() sends nothing.
    control.setProperty(actionProperty, QByteArray(action));
}

QObject* target(const QWidget& control)
{
    return control.property(targetProperty).value<QPointer<QObject>>();
}

QByteArray action(const QWidget& control)
{
    return control.property(actionProperty).toByteArray();
}

void performAction(QWidget& control)
{
    const QByteArray name = action(control);
    if (!name.isEmpty())
        platform::ActionRouter::sendAction(name, target(control), &control);
}

namespace {

constexpr char controlSizeProperty[] = "corvaneControlSize";

} // namespace

ControlSize controlSize(const QWidget& control)
{
    const QVariant stored = control.property(controlSizeProperty);
    // A control that was never given a size counts as regular.
    return stored.isValid() ? static_cast<ControlSize>(stored.toInt()) : ControlSize::regular;
}

void setControlSize(QWidget& control, ControlSize size)
{
    // The size is stored beside the font because controlSize() reads this property and does not
    // work it out from the font.
    control.setProperty(controlSizeProperty, static_cast<int>(size));
    control.setFont(systemFont(size));
    // Tells the parent layout that the size hint may have changed with the font.
    control.updateGeometry();
}

void setLargestControlSize(QWidget& control)
{
    setControlSize(control, ControlSize::large);
}

std::optional<QString> dateFormat(const QWidget& control)
{
    // The cast also accepts subclasses such as QDateEdit and QTimeEdit.
    if (const auto* edit = qobject_cast<const QDateTimeEdit*>(&control))
        return edit->displayFormat();
    return std::nullopt;
}

} // namespace corvane
