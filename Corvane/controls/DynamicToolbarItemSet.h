#pragma once

#include "Corvane/controls/DynamicToolbarItemContainer.h"

#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace corvane {

// The items one piece of content shows on its window's toolbar, in bar
// order, and the test that says whether the set is enabled.
class DynamicToolbarItemSet : public DynamicToolbarItemContainer {
public:
    explicit DynamicToolbarItemSet(std::function<bool()> enabledTest) : isEnabled(std::move(enabledTest)) {}

    using DynamicToolbarItemContainer::addItem;
    void addItem(std::shared_ptr<DynamicToolbarItem> item) override { items.push_back(std::move(item)); }

    // The identifiers of all items, those removed from the bar included.
    QStringList identifiers() const;

    std::vector<std::shared_ptr<DynamicToolbarItem>> items;
    std::function<bool()> isEnabled;
};

} // namespace corvane
