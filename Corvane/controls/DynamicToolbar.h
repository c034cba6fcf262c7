#pragma once

#include "Corvane/controls/DynamicToolbarItemContainer.h"
#include "Corvane/controls/DynamicToolbarItemSet.h"
#include "Platform/appkit/Toolbar.h"
#include "Platform/appkit/ToolbarDelegate.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace corvane {

// A window's toolbar described by item sets. Each piece of content the
// window can show fills one set once; on every reload the toolbar picks the
// set to show (the provider's, else the first registered set whose test
// answers true), refreshes its items through their update closures, and
// replaces the bar's items only when the wanted identifiers differ from the
// shown ones, so the same item views, with their state, come back. The owner
// keeps this object as long as its window shows the toolbar. Main thread only.
class DynamicToolbar : public DynamicToolbarItemContainer, public platform::ToolbarDelegate {
public:
    // A fresh UUID as identifier when none is given.
    DynamicToolbar();
    explicit DynamicToolbar(const QString& identifier);
    ~DynamicToolbar() override;
    DynamicToolbar(const DynamicToolbar&) = delete;
    DynamicToolbar& operator=(const DynamicToolbar&) = delete;

    // The bar to put on the window; the window may take ownership of it.
    platform::Toolbar* toolbar() const { return bar; }

    std::function<std::shared_ptr<DynamicToolbarItemSet>()> itemSetProvider;

    const std::shared_ptr<DynamicToolbarItemSet>& displayedItemSet() const { return displayed; }
    const std::vector<std::shared_ptr<DynamicToolbarItemSet>>& itemSets() const { return sets; }

    // Registers a new set; later addItem calls on the toolbar go into it.
    std::shared_ptr<DynamicToolbarItemSet> addItemSet(std::function<bool()> isEnabled);
    using DynamicToolbarItemContainer::addItem;
    // Appends to the last registered set; dropped when there is none.
    void addItem(std::shared_ptr<DynamicToolbarItem> item) override;

    void reloadDisplayedItems();

    std::shared_ptr<platform::ToolbarItem> itemForIdentifier(platform::Toolbar& toolbar, const QString& identifier, bool willBeInserted) override;
    QStringList defaultItemIdentifiers(platform::Toolbar& toolbar) override;
    QStringList allowedItemIdentifiers(platform::Toolbar& toolbar) override;
    QStringList selectableItemIdentifiers(platform::Toolbar& toolbar) override;

private:
    QPointer<platform::Toolbar> bar;
    std::shared_ptr<DynamicToolbarItemSet> displayed;
    std::vector<std::shared_ptr<DynamicToolbarItemSet>> sets;
};

} // namespace corvane
