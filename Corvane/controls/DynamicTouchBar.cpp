/*
 * Keeps item sets in registration order and puts one of them on the bar at each reload. The bar is
 * handed identifiers only, and asks back through the delegate for the item behind each, which is
 * looked up in the displayed set.
 */
#include "Corvane/controls/DynamicTouchBar.h"

#include "Corvane/controls/DynamicItemSets.h"

namespace corvane {

DynamicTouchBar::DynamicTouchBar()
{
    bar.setDefaultItemIdentifiers({});
    bar.setDelegate(this);
}

void DynamicTouchBar::addItemSet(std::function<bool()> isEnabled)
{
    auto set = std::make_shared<DynamicTouchBarItemSet>();
    set->isEnabled = std::move(isEnabled);
    sets.push_back(std::move(set));
}

void DynamicTouchBar::addItem(std::shared_ptr<DynamicTouchBarItem> item)
{
    if (!sets.empty())
        sets.back()->items.push_back(std::move(item));
}

void DynamicTouchBar::reloadDisplayedItems()
{
    const auto chosen = DynamicItemSets::firstEnabled(sets);
    // Updates run first, so the identifiers are collected from refreshed items.
    if (chosen)
        DynamicItemSets::update(chosen->items);
    // Set before the bar gets its identifiers, so a makeItem call they trigger searches the new
    // set.
    displayed = chosen;
    bar.setDefaultItemIdentifiers(chosen ? DynamicItemSets::shownIdentifiers(chosen->items) : QStringList());
}

std::shared_ptr<platform::TouchBarItem> DynamicTouchBar::makeItem(const QString& identifier) const
{
    return displayed ? DynamicItemSets::shownItem(displayed->items, identifier) : nullptr;
}

std::shared_ptr<platform::TouchBarItem> DynamicTouchBar::makeItem(platform::TouchBar&, const QString& identifier)
{
    return makeItem(identifier);
}

} // namespace corvane
