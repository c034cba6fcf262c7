#include "Platform/appkit/RoutedAction.h"

#include "Platform/appkit/ActionRouter.h"
#include "Platform/appkit/TextFieldUndo.h"

#include <QtWidgets/QMenu>

namespace platform {

RoutedAction::RoutedAction(const QString& text, QByteArray action, QObject* parent)
    : QAction(text, parent), actionName(std::move(action))
{
    connect(this, &QAction::triggered, this, &RoutedAction::send);
    TextFieldUndo::passKeysOn();
}

bool RoutedAction::isValid()
{
    return ActionRouter::validate(actionName, targetObject, this);
}

void RoutedAction::validate()
{
    setEnabled(isValid());
}

void RoutedAction::send()
{
    // The state may have changed since the menu was validated (a shortcut
    // fires without the menu showing). The enabled state is left alone: a
    // disabled item's shortcut would never fire again.
    if (isValid())
        ActionRouter::sendAction(actionName, targetObject, this);
}

void RoutedAction::validateBeforeShowing(QMenu* menu)
{
    if (!menu)
        return;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { validateMenu(menu); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] { enableMenu(menu); });
}

void RoutedAction::validateMenu(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* item : menu->actions()) {
        if (auto* routed = qobject_cast<RoutedAction*>(item))
            routed->validate();
        else if (item->menu())
            validateMenu(item->menu());
    }
}

void RoutedAction::enableMenu(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        if (auto* routed = qobject_cast<RoutedAction*>(item))
            routed->setEnabled(true);
        else if (item->menu())
            enableMenu(item->menu());
    }
}

} // namespace platform
