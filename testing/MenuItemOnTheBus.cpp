/*
 * Finds a menu bar item by the action it sends, then looks through the accessible children of each
 * menu holding it for the one that stands for that same object.
 */
#include "testing/MenuItemOnTheBus.h"

#include "Platform/appkit/RoutedAction.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>

namespace vellora_testing {

QAccessibleInterface* menuItemOnTheBus(const QWidget& window, const QByteArray& action)
{
    const auto* bar = window.findChild<QMenuBar*>();
    if (!bar)
        return nullptr;
    for (const auto* item : bar->findChildren<platform::RoutedAction*>()) {
        if (item->action() != action)
            continue;
        // An action can belong to several widgets; those that are not menus give a null interface,
        // which ends the inner loop at once.
        for (QObject* holder : item->associatedObjects()) {
            auto* menu = qobject_cast<QMenu*>(holder);
            QAccessibleInterface* menuOnTheBus = menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
            for (int index = 0; menuOnTheBus && index < menuOnTheBus->childCount(); ++index) {
                if (menuOnTheBus->child(index)->object() == item)
                    return menuOnTheBus->child(index);
            }
        }
    }
    return nullptr;
}

} // namespace vellora_testing
