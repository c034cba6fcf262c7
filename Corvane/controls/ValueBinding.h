#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

namespace corvane {

// The value binding of a control: the model object and the key path that the
// control shows and edits. Binding sets the control from the model and keeps
// it in step when the model's property announces changes (its notify signal);
// writes go to the model through setObjectBindingValue (ControlHelpers.h).
struct ValueBinding {
    QPointer<QObject> observedObject;
    QString observedKeyPath;

    // The binding of `control`, or none.
    static std::optional<ValueBinding> of(const QWidget& control);
    static void bind(QWidget& control, QObject& observedObject, const QString& observedKeyPath);
    static void unbind(QWidget& control);
};

} // namespace corvane
