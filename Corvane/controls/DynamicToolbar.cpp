/*
 * Keeps a platform toolbar in step with a choice of item sets. Owners register sets, fill them
 * with items and call reloadDisplayedItems, which picks a set and rebuilds the bar if needed. The
 * delegate methods answer from the displayed set, so it has to be current before the bar asks.
 */
#include "Corvane/controls/DynamicToolbar.h"

#include "Corvane/controls/DynamicItemSets.h"

#include <QtCore/QUuid>

#include <optional>

namespace corvane {

DynamicToolbar::DynamicToolbar() : DynamicToolbar(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
}

DynamicToolbar::DynamicToolbar(const QString& identifier) : bar(new platform::Toolbar(identifier))
{
    bar->setAutosavesConfiguration(false);
    bar->setShowsBaselineSeparator(true);
    bar->setDisplayMode(platform::ToolbarDisplayMode::iconOnly);
    bar->setDelegate(this);
}

DynamicToolbar::~DynamicToolbar()
{
    if (!bar)
        return;
    // The bar may live on in its window, so it must not keep a delegate that is going away.
    bar->setDelegate(nullptr);
    // A bar no window has taken is ours to delete.
    if (!bar->parent())
        delete bar.data();
}

std::shared_ptr<DynamicToolbarItemSet> DynamicToolbar::addItemSet(std::function<bool()> isEnabled)
{
    sets.push_back(std::make_shared<DynamicToolbarItemSet>(std::move(isEnabled)));
    return sets.back();
}

void DynamicToolbar::addItem(std::shared_ptr<DynamicToolbarItem> item)
{
    if (!sets.empty())
        sets.back()->addItem(std::move(item));
}

void DynamicToolbar::reloadDisplayedItems()
{
    std::shared_ptr<DynamicToolbarItemSet> provided;
    if (itemSetProvider)
        provided = itemSetProvider();
    // The registered tests run on every reload, also when the provider answered.
    const auto enabled = DynamicItemSets::firstEnabled(sets);
    const auto chosen = provided ? provided : enabled;
    // Closures run before the identifiers are gathered, so one that sets removedFromBar takes its
    // item off in this same reload.
    if (chosen)
        DynamicItemSets::update(chosen->items);
    // Stored before the bar changes, because itemForIdentifier looks inserted identifiers up in
    // this set.
    displayed = chosen;

    std::optional<QStringList> wanted;
    if (chosen)
        wanted = DynamicItemSets::shownIdentifiers(chosen->items);
    std::optional<QStringList> shown;
    if (bar)
        shown = bar->itemIdentifiers();
    // Order counts: {A, B} against {B, A} rebuilds the bar. With no set chosen a live bar is
    // emptied; with no bar left the steps below do nothing.
    if (wanted == shown)
        return;
    if (shown) {
        // Items after the first move down on each removal, so index 0 is removed once per shown
        // item.
        for (qsizetype count = shown->size(); count > 0; --count)
            bar->removeItem(0);
    }
    if (wanted && bar) {
        for (int index = 0; index < wanted->size(); ++index)
            bar->insertItem(wanted->at(index), index);
    }
}

std::shared_ptr<platform::ToolbarItem> DynamicToolbar::itemForIdentifier(platform::Toolbar&, const QString& identifier, bool)
{
    return displayed ? DynamicItemSets::shownItem(displayed->items, identifier) : nullptr;
}

QStringList DynamicToolbar::defaultItemIdentifiers(platform::Toolbar&)
{
    return displayed ? displayed->identifiers() : QStringList();
}

QStringList DynamicToolbar::allowedItemIdentifiers(platform::Toolbar&)
{
    return displayed ? displayed->identifiers() : QStringList();
}

QStringList DynamicToolbar::selectableItemIdentifiers(platform::Toolbar&)
{
    return {};
}

} // namespace corvane
