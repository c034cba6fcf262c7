/*
 * Reads the action name from a routed action, a toolbar item or any other object's "action"
 * property; a null item or missing property gives an empty name.
 */
#include "Vellora/app/common/ItemAction.h"

#include "Platform/appkit/RoutedAction.h"
#include "Platform/appkit/ToolbarItem.h"

#include <QtCore/QVariant>

namespace vellora {

QByteArray itemAction(const QObject* item)
{
    if (!item)
        return {};
    if (const auto* routed = qobject_cast<const platform::RoutedAction*>(item))
        return routed->action();
    if (const auto* toolbarItem = qobject_cast<const platform::ToolbarItem*>(item))
        return toolbarItem->action();
    return item->property("action").toByteArray();
}

} // namespace vellora
