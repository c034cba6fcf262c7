/*
 * Stands between assistive technology and the toolkit's interfaces, passing reads through and
 * dropping changes while user input is blocked. The factory asks for a widget's own interface,
 * then returns a gate around it; menu items are wrapped later, as a gate hands them out from
 * child, childAt or focusChild. The changing calls check takesUserInput at that moment, so the
 * blocked state is not stored. The wrapped interface is deleted through the accessibility cache
 * when its object is destroyed.
 */
#include "Platform/appkit/GatedAccessible.h"

#include "Platform/appkit/RoutedAction.h"
#include "Platform/appkit/Sheet.h"

#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace platform {

namespace {

// The widgets whose toolkit interface is being made: the gate lets the
// factories after it answer for them.
QSet<QObject*>& widgetsBeingWrapped()
{
    static QSet<QObject*> widgets;
    return widgets;
}

// The cache of interfaces knows an object by the last interface registered
// for it, the gate; the wrapped one goes with the object.
void dropWithObject(QObject& object, QAccessibleInterface* wrapped)
{
    // Asking for the id also registers the interface if it wasn't yet. The handler keeps only that
    // id, so it holds no pointer to an interface that may have gone.
    const QAccessible::Id id = QAccessible::uniqueId(wrapped);
    QObject::connect(&object, &QObject::destroyed, [id] { QAccessible::deleteAccessibleInterface(id); });
}

QAccessibleInterface* makeGatedAccessible(const QString&, QObject* object)
{
    if (!object->isWidgetType() || widgetsBeingWrapped().contains(object))
        return nullptr;
    // The query below runs through this factory again for the same object. The mark makes that
    // inner call return nullptr, so the next factory answers; without it the calls would never
    // end.
    widgetsBeingWrapped().insert(object);
    QAccessibleInterface* wrapped = QAccessible::queryAccessibleInterface(object);
    widgetsBeingWrapped().remove(object);
    if (!wrapped)
        return nullptr;
    dropWithObject(*object, wrapped);
    return new GatedAccessible(wrapped, static_cast<QWidget*>(object));
}

// A sheet blocks its window and the menus that open from it.
bool isBehindSheet(const QWidget& control)
{
    // Climbs from menu to opener. For a submenu of a menu in a window, the submenu, its parent
    // menu and the window are checked in turn; for an ordinary control the climb ends after its
    // own window.
    for (const QWidget* window = control.window(); window;) {
        if (Sheet::attachedSheet(window))
            return true;
        const QWidget* opener = qobject_cast<const QMenu*>(window) ? window->parentWidget() : nullptr;
        window = opener ? opener->window() : nullptr;
    }
    return false;
}

} // namespace

void GatedAccessible::install()
{
    // Removing first keeps a single entry and moves it to the end of the factory list when install
    // runs again.
    QAccessible::removeFactory(&makeGatedAccessible);
    QAccessible::installFactory(&makeGatedAccessible);
}

void GatedAccessible::installFactory(QAccessible::InterfaceFactory factory)
{
    QAccessible::installFactory(factory);
    // The last factory installed is asked first.
    install();
}

GatedAccessible::GatedAccessible(QAccessibleInterface* wrapped_, QWidget* control_)
    : wrapped(wrapped_)
    , wrappedObject(wrapped_->object())
    , control(control_)
{
}

GatedAccessible::~GatedAccessible() = default;

bool GatedAccessible::takesUserInput() const
{
    // A control that has been destroyed blocks nothing, as there is no state left to ask.
    return !control || (control->isEnabled() && !isBehindSheet(*control));
}

QAccessibleInterface* GatedAccessible::gatedItem(QAccessibleInterface* item) const
{
    // Only items backed by a QAction are wrapped here. Others, null included, pass unchanged, and
    // so does an item that already is a gate, which keeps gates from nesting.
    auto* action = item ? qobject_cast<QAction*>(item->object()) : nullptr;
    if (!action || dynamic_cast<GatedAccessible*>(item))
        return item;
    // Must precede the gate's registration: it can register the item itself, and the gate has to
    // be the last one registered for the action.
    dropWithObject(*action, item);
    auto* gated = new GatedAccessible(item, control);
    QAccessible::registerAccessibleInterface(gated);
    return gated;
}

bool GatedAccessible::isValid() const
{
    return wrapped->isValid();
}

QObject* GatedAccessible::object() const
{
    return wrappedObject;
}

QWindow* GatedAccessible::window() const
{
    return wrapped->window();
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> GatedAccessible::relations(QAccessible::Relation match) const
{
    return wrapped->relations(match);
}

QAccessibleInterface* GatedAccessible::focusChild() const
{
    return gatedItem(wrapped->focusChild());
}

QAccessibleInterface* GatedAccessible::childAt(int x, int y) const
{
    return gatedItem(wrapped->childAt(x, y));
}

QAccessibleInterface* GatedAccessible::parent() const
{
    return wrapped->parent();
}

QAccessibleInterface* GatedAccessible::child(int index) const
{
    return gatedItem(wrapped->child(index));
}

int GatedAccessible::childCount() const
{
    return wrapped->childCount();
}

int GatedAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return wrapped->indexOfChild(child);
}

QString GatedAccessible::text(QAccessible::Text t) const
{
    return wrapped->text(t);
}

void GatedAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (takesUserInput())
        wrapped->setText(t, text);
}

QRect GatedAccessible::rect() const
{
    return wrapped->rect();
}

QAccessible::Role GatedAccessible::role() const
{
    return wrapped->role();
}

QAccessible::State GatedAccessible::state() const
{
    QAccessible::State shown = wrapped->state();
    // A menu item stays enabled while its menu is closed, so that its key
    // works; the bus is told whether it may act now.
    if (auto* item = qobject_cast<RoutedAction*>(wrappedObject.data()); item && !item->isValid())
        shown.disabled = true;
    return shown;
}

QColor GatedAccessible::foregroundColor() const
{
    return wrapped->foregroundColor();
}

QColor GatedAccessible::backgroundColor() const
{
    return wrapped->backgroundColor();
}

void* GatedAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // A null answer stays null, so the gate offers no ability the wrapped interface lacks, and the
    // forwarding methods below rely on that when they use the wrapped pointers unchecked. The
    // three kinds this class implements are cast to their own base, since each base sits at a
    // different address in the object and the caller gets a bare void pointer. Other kinds go
    // straight to the wrapped interface.
    void* own = wrapped->interface_cast(type);
    if (!own)
        return nullptr;
    switch (type) {
    case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface*>(this);
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return own;
    }
}

QStringList GatedAccessible::actionNames() const
{
    return wrapped->actionInterface()->actionNames();
}

QString GatedAccessible::localizedActionName(const QString& name) const
{
    return wrapped->actionInterface()->localizedActionName(name);
}

QString GatedAccessible::localizedActionDescription(const QString& name) const
{
    return wrapped->actionInterface()->localizedActionDescription(name);
}

void GatedAccessible::doAction(const QString& name)
{
    // Refusal is silent: the caller gets no error, and the wrapped action isn't run.
    if (takesUserInput())
        wrapped->actionInterface()->doAction(name);
}

QStringList GatedAccessible::keyBindingsForAction(const QString& name) const
{
    return wrapped->actionInterface()->keyBindingsForAction(name);
}

QVariant GatedAccessible::currentValue() const
{
    return wrapped->valueInterface()->currentValue();
}

void GatedAccessible::setCurrentValue(const QVariant& value)
{
    if (takesUserInput())
        wrapped->valueInterface()->setCurrentValue(value);
}

QVariant GatedAccessible::maximumValue() const
{
    return wrapped->valueInterface()->maximumValue();
}

QVariant GatedAccessible::minimumValue() const
{
    return wrapped->valueInterface()->minimumValue();
}

QVariant GatedAccessible::minimumStepSize() const
{
    return wrapped->valueInterface()->minimumStepSize();
}

void GatedAccessible::deleteText(int startOffset, int endOffset)
{
    if (takesUserInput())
        wrapped->editableTextInterface()->deleteText(startOffset, endOffset);
}

void GatedAccessible::insertText(int offset, const QString& text)
{
    if (takesUserInput())
        wrapped->editableTextInterface()->insertText(offset, text);
}

void GatedAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (takesUserInput())
        wrapped->editableTextInterface()->replaceText(startOffset, endOffset, text);
}

} // namespace platform
