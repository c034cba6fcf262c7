#pragma once

#include <QtCore/QStringList>

#include <memory>

namespace platform {

class Toolbar;
class ToolbarItem;

// Answers a toolbar's questions about its items. The toolbar does not own
// its delegate.
class ToolbarDelegate {
public:
    virtual ~ToolbarDelegate() = default;

    // The item to show for an identifier (never asked for a standard one);
    // nullptr leaves the identifier off the toolbar.
    virtual std::shared_ptr<ToolbarItem> itemForIdentifier(Toolbar& toolbar, const QString& identifier, bool willBeInserted) = 0;
    virtual QStringList defaultItemIdentifiers(Toolbar& toolbar) = 0;
    virtual QStringList allowedItemIdentifiers(Toolbar& toolbar) = 0;
    virtual QStringList selectableItemIdentifiers(Toolbar&) { return {}; }
};

} // namespace platform
