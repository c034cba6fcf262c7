/*
 * Passes a click on the item to ActionRouter under the item's action name.
 */
#include "Platform/appkit/ToolbarItem.h"

#include "Platform/appkit/ActionRouter.h"

namespace platform {

ToolbarItem::ToolbarItem(QString identifier) : QWidgetAction(nullptr), itemIdentifier(std::move(identifier))
{
    setObjectName(itemIdentifier);
    connect(this, &QAction::triggered, this, &ToolbarItem::send);
}

void ToolbarItem::send()
{
    // An item without an action name sends nothing when clicked.
    if (!actionName.isEmpty())
        ActionRouter::sendAction(actionName, targetObject, this);
}

} // namespace platform
