#include "Platform/appkit/ActionRouter.h"

#include "Platform/appkit/Application.h"
#include "Platform/appkit/ResponderChain.h"
#include "Platform/appkit/TextFieldUndo.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QObject>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <optional>

namespace platform {

namespace {

constexpr const char* validationMethod = "validateUserInterfaceItem";

bool takesSender(const QMetaMethod& method)
{
    return method.parameterCount() == 1 && method.parameterMetaType(0) == QMetaType::fromType<QObject*>();
}

std::optional<QMetaMethod> actionMethod(const QObject* responder, const QByteArray& action)
{
    if (!responder || action.isEmpty())
        return std::nullopt;
    const QMetaObject* meta = responder->metaObject();
    for (int index = 0; index < meta->methodCount(); ++index) {
        const QMetaMethod method = meta->method(index);
        if (method.name() != action || method.methodType() == QMetaMethod::Signal)
            continue;
        if (method.parameterCount() == 0 || takesSender(method))
            return method;
    }
    return std::nullopt;
}

// The window a control acts in. A menu is a window of its own: it acts in
// the window it opens from; one that opens from none, in none.
QWidget* windowOfControl(const QWidget* control)
{
    while (qobject_cast<const QMenu*>(control) && control->parentWidget())
        control = control->parentWidget();
    return qobject_cast<const QMenu*>(control) ? nullptr : control->window();
}

// The window an item or control sending an action acts in, so that a press
// from the accessibility bus on a window that is not the key one acts on
// that window. An item shared by windows (the quit item, the Undo item a
// sheet is given) acts in the key window when that is one of them, or holds
// a sheet of one of them. Nothing for a sender of no window: the key window's
// chain then.
QWidget* windowOfSender(const QObject* sender)
{
    if (!sender)
        return nullptr;
    if (sender->isWidgetType())
        return windowOfControl(static_cast<const QWidget*>(sender));
    const auto* item = qobject_cast<const QAction*>(sender);
    if (!item)
        return nullptr;
    QWidget* first = nullptr;
    for (QObject* holder : item->associatedObjects()) {
        QWidget* window = holder->isWidgetType() ? windowOfControl(static_cast<const QWidget*>(holder)) : nullptr;
        if (window && (window == Application::keyWindow() || window == Application::mainWindow()))
            return Application::keyWindow();
        if (!first)
            first = window;
    }
    return first;
}

} // namespace

bool ActionRouter::implements(const QObject* responder, const QByteArray& action)
{
    return actionMethod(responder, action).has_value();
}

QObject* ActionRouter::targetForAction(const QByteArray& action, QObject* target, const QObject* sender)
{
    if (target)
        return implements(target, action) ? target : nullptr;
    for (QObject* responder : ResponderChain::actionChain(windowOfSender(sender))) {
        if (QLineEdit* field = TextFieldUndo::textField(responder, action)) {
            if (TextFieldUndo::hasStep(*field, action))
                return field;
            continue;
        }
        if (implements(responder, action))
            return responder;
    }
    return nullptr;
}

bool ActionRouter::sendAction(const QByteArray& action, QObject* target, QObject* sender)
{
    QObject* receiver = targetForAction(action, target, sender);
    if (!receiver)
        return false;
    const QMetaMethod method = *actionMethod(receiver, action);
    if (method.parameterCount() == 0)
        return method.invoke(receiver, Qt::DirectConnection);
    return method.invoke(receiver, Qt::DirectConnection, Q_ARG(QObject*, sender));
}

bool ActionRouter::validate(const QByteArray& action, QObject* target, QObject* item)
{
    QObject* receiver = targetForAction(action, target, item);
    if (!receiver)
        return false;
    const QMetaObject* meta = receiver->metaObject();
    const int index = meta->indexOfMethod(QByteArray(validationMethod) + "(QObject*)");
    if (index < 0)
        return true;
    bool enabled = true;
    meta->method(index).invoke(receiver, Qt::DirectConnection, Q_RETURN_ARG(bool, enabled), Q_ARG(QObject*, item));
    return enabled;
}

} // namespace platform
