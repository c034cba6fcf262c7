/*
 * Asks the delegate anew on each call and keeps no item; without a delegate the answer is nullptr.
 */
#include "Platform/appkit/TouchBar.h"

#include "Platform/appkit/TouchBarDelegate.h"

namespace platform {

std::shared_ptr<TouchBarItem> TouchBar::itemForIdentifier(const QString& identifier)
{
    return itemDelegate ? itemDelegate->makeItem(*this, identifier) : nullptr;
}

} // namespace platform
