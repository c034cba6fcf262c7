/*
 * Sets up a fixed, icon-only toolbar that is its own delegate, so the calls asking which items to
 * show come back to this object.
 */
#include "Corvane/controls/EmptyToolbar.h"

#include "Platform/appkit/ToolbarItem.h"

namespace corvane {

EmptyToolbar::EmptyToolbar(QWidget* parent) : platform::Toolbar(QStringLiteral("EmptyToolbar"), parent)
{
    setAllowsUserCustomization(false);
    setShowsBaselineSeparator(false);
    setDisplayMode(platform::ToolbarDisplayMode::iconOnly);
    setDelegate(this);
}

std::shared_ptr<platform::ToolbarItem> EmptyToolbar::itemForIdentifier(platform::Toolbar&, const QString& identifier, bool)
{
    return std::make_shared<platform::ToolbarItem>(identifier);
}

QStringList EmptyToolbar::defaultItemIdentifiers(platform::Toolbar&)
{
    return {QString::fromLatin1(flexibleSpaceIdentifier)};
}

QStringList EmptyToolbar::allowedItemIdentifiers(platform::Toolbar& toolbar)
{
    // Allowed and default items stay the same list, so the flexible space is the only item on
    // offer.
    return defaultItemIdentifiers(toolbar);
}

} // namespace corvane
