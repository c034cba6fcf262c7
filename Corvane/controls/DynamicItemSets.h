#pragma once

#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace corvane {

// What the dynamic toolbar and touch bar do alike with their item sets and items.
namespace DynamicItemSets {

// The first set whose test answers true; the tests after it are not called.
template <typename Set>
std::shared_ptr<Set> firstEnabled(const std::vector<std::shared_ptr<Set>>& sets)
{
    for (const auto& set : sets) {
        if (set->isEnabled && set->isEnabled())
            return set;
    }
    return nullptr;
}

// Runs every update closure in item order, those of removed items included.
template <typename Item>
void update(const std::vector<std::shared_ptr<Item>>& items)
{
    for (const auto& item : items) {
        if (item->update)
            item->update(*item);
    }
}

// The identifiers of the items not removed from the bar, in order.
template <typename Item>
QStringList shownIdentifiers(const std::vector<std::shared_ptr<Item>>& items)
{
    QStringList identifiers;
    for (const auto& item : items) {
        if (!item->removedFromBar)
            identifiers.append(item->identifier());
    }
    return identifiers;
}

// The shown item of the first item with that identifier, removed items included.
template <typename Item>
auto shownItem(const std::vector<std::shared_ptr<Item>>& items, const QString& identifier) -> decltype(items.front()->item)
{
    for (const auto& item : items) {
        if (item->identifier() == identifier)
            return item->item;
    }
    return nullptr;
}

} // namespace DynamicItemSets

} // namespace corvane
