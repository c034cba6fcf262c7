#include "Platform/appkit/ActionRouter.h"

#include "Platform/appkit/ResponderChain.h"
#include "Platform/appkit/TextFieldUndo.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QObject>
#include <QtWidgets/QLineEdit>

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

} // namespace

bool ActionRouter::implements(const QObject* responder, const QByteArray& action)
{
    return actionMethod(responder, action).has_value();
}

QObject* ActionRouter::targetForAction(const QByteArray& action, QObject* target)
{
    if (target)
        return implements(target, action) ? target : nullptr;
    for (QObject* responder : ResponderChain::actionChain()) {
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
    QObject* receiver = targetForAction(action, target);
    if (!receiver)
        return false;
    const QMetaMethod method = *actionMethod(receiver, action);
    if (method.parameterCount() == 0)
        return method.invoke(receiver, Qt::DirectConnection);
    return method.invoke(receiver, Qt::DirectConnection, Q_ARG(QObject*, sender));
}

bool ActionRouter::validate(const QByteArray& action, QObject* target, QObject* item)
{
    QObject* receiver = targetForAction(action, target);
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
