/*
 * Stores a binding as two dynamic properties on the control, plus a named child object that copies
 * the model's value into the control. bind() clears the old binding, records the new one, copies
 * once, then connects the model property's notify signal to the child's slot. of() reads the
 * properties back, and unbind() clears them and deletes the child.
 */
#include "Corvane/controls/ValueBinding.h"

#include "Corvane/controls/ControlHelpers.h"
#include "Corvane/controls/KeyPath.h"

#include <QtCore/QMetaProperty>

namespace corvane {

namespace {

constexpr const char* boundObjectProperty = "corvaneBoundObject";
constexpr const char* boundKeyPathProperty = "corvaneBoundKeyPath";
constexpr const char* followerName = "corvaneBindingFollower";

// Sets its control from the model; owned by the control, so the connection
// ends with the binding or the control.
class BindingFollower : public QObject {
    Q_OBJECT

public:
    BindingFollower(QWidget& boundControl, QObject& observedObject, QString observedKeyPath)
        : QObject(&boundControl), control(&boundControl), object(&observedObject), keyPath(std::move(observedKeyPath))
    {
        setObjectName(followerName);
    }

public Q_SLOTS:
    // Must stay a slot with this signature, since bind() looks it up by the text "follow()".
    void follow()
    {
        if (control && object)
            setObjectValue(*control, valueForKeyPath(*object, keyPath));
    }

private:
    QPointer<QWidget> control;
    QPointer<QObject> object;
    QString keyPath;
};

} // namespace

std::optional<ValueBinding> ValueBinding::of(const QWidget& control)
{
    const QVariant object = control.property(boundObjectProperty);
    if (!object.isValid())
        return std::nullopt;
    // The pointer in the returned binding is null when the model object has since been destroyed.
    return ValueBinding{object.value<QPointer<QObject>>(), control.property(boundKeyPathProperty).toString()};
}

void ValueBinding::bind(QWidget& control, QObject& observedObject, const QString& observedKeyPath)
{
    unbind(control);
    control.setProperty(boundObjectProperty, QVariant::fromValue(QPointer<QObject>(&observedObject)));
    control.setProperty(boundKeyPathProperty, observedKeyPath);
    auto* follower = new BindingFollower(control, observedObject, observedKeyPath);
    follower->follow();
    const auto [holder, name] = resolveKeyPath(observedObject, observedKeyPath);
    // An unresolved path or unknown name yields an invalid property without a notify signal; the
    // control is then not connected to later changes.
    const QMetaProperty property = holder ? holder->metaObject()->property(holder->metaObject()->indexOfProperty(name.constData())) : QMetaProperty();
    if (property.hasNotifySignal())
        QObject::connect(holder, property.notifySignal(), follower,
            follower->metaObject()->method(follower->metaObject()->indexOfSlot("follow()")));
}

void ValueBinding::unbind(QWidget& control)
{
    // An invalid variant removes a dynamic property, which is how of() tells an unbound control.
    control.setProperty(boundObjectProperty, QVariant());
    control.setProperty(boundKeyPathProperty, QVariant());
    delete control.findChild<QObject*>(followerName, Qt::FindDirectChildrenOnly);
}

} // namespace corvane

#include "ValueBinding.moc"
