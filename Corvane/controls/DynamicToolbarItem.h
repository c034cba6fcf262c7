#pragma once

#include "Corvane/controls/DynamicToolbarButtonGroupSettings.h"
#include "Corvane/controls/DynamicToolbarImageButtonSettings.h"
#include "Corvane/controls/DynamicToolbarMenuButtonSettings.h"
#include "Corvane/controls/DynamicToolbarSearchFieldSettings.h"
#include "Corvane/controls/DynamicToolbarSplitViewSettings.h"
#include "Platform/appkit/ToolbarItem.h"

#include <functional>
#include <memory>

namespace corvane {

// The description of one toolbar item: its identifier, the item shown for it
// (none for the toolbar's standard identifiers, whose items the toolbar
// makes), whether it is left off the bar, and the closure that refreshes it
// on every reload of its set.
class DynamicToolbarItem {
public:
    using ImageButtonSettings = DynamicToolbarImageButtonSettings;
    using SearchFieldSettings = DynamicToolbarSearchFieldSettings;
    using MenuButtonSettings = DynamicToolbarMenuButtonSettings;
    using SplitViewSettings = DynamicToolbarSplitViewSettings;
    using ButtonGroupSettings = DynamicToolbarButtonGroupSettings;

    explicit DynamicToolbarItem(QString identifier) : itemIdentifier(std::move(identifier)) {}
    virtual ~DynamicToolbarItem() = default;

    const QString& identifier() const { return itemIdentifier; }

    std::shared_ptr<platform::ToolbarItem> item;
    bool removedFromBar = false;
    std::function<void(DynamicToolbarItem&)> update;

private:
    const QString itemIdentifier;
};

} // namespace corvane
