#include "Corvane/controls/DynamicTouchBar.h"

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
    std::shared_ptr<DynamicTouchBarItemSet> chosen;
    for (const auto& set : sets) {
        if (set->isEnabled && set->isEnabled()) {
            chosen = set;
            break;
        }
    }
    QStringList identifiers;
    if (chosen) {
        for (const auto& item : chosen->items) {
            if (item->update)
                item->update(*item);
        }
        for (const auto& item : chosen->items) {
            if (!item->removedFromBar)
                identifiers.append(item->identifier());
        }
    }
    displayed = chosen;
    bar.setDefaultItemIdentifiers(identifiers);
}

std::shared_ptr<platform::TouchBarItem> DynamicTouchBar::makeItem(const QString& identifier) const
{
    if (!displayed)
        return nullptr;
    for (const auto& item : displayed->items) {
        if (item->identifier() == identifier)
            return item->item;
    }
    return nullptr;
}

std::shared_ptr<platform::TouchBarItem> DynamicTouchBar::makeItem(platform::TouchBar&, const QString& identifier)
{
    return makeItem(identifier);
}

} // namespace corvane
