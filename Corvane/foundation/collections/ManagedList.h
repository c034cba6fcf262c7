#pragma once

// An observable list: ordered items, an optional filter that hides items
// without losing them, and a selection of displayed items. Every change is
// announced on the default notification centre twice, with the same
// ManagedListEdition under "Edition": "ManagedListWillReloadNotification"
// before the list changes and "ManagedListDidReloadNotification" after it,
// both sent by the list itself, synchronously on the caller's thread.
//
// Every index of the interface, the selection and every edition is a position
// among the displayed items. Under a filter the list also keeps every item in
// a backup, each marked shown or hidden; operations change the backup by
// position, so equal items never stand in for one another and the hidden items
// keep their places. The end of the displayed items is the end of the backup:
// appending under a filter lands after hidden trailing items.
//
// Each operation works out its whole result before it announces anything, so
// an ordering or filter that throws leaves the list as it was and posts
// nothing. Not synchronised: use a list from one thread at a time.

#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/foundation/collections/IndexSetHelpers.h"
#include "Corvane/foundation/collections/ManagedListEdition.h"
#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/Notification.h"
#include "Platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

template <typename Item>
class ManagedList {
public:
    using Edition = ManagedListEdition;
    // An empty function is no filter.
    using Filter = std::function<bool(const Item&)>;
    // Strict "comes before"; it may throw to refuse the sort.
    using Ordering = std::function<bool(const Item&, const Item&)>;

    explicit ManagedList(std::vector<Item> initialItems = {}) : shown(std::move(initialItems)) {}

    const std::vector<Item>& items() const { return shown; }
    const Filter& filter() const { return currentFilter; }
    const platform::IndexSet& selection() const { return selected; }

    // Refilters from the full list, also when the same filter is set again;
    // writing no filter to an unfiltered list does nothing.
    void setFilter(Filter newFilter) { applyFilter(std::move(newFilter)); }
    // Clipped to the displayed items; an unchanged selection posts nothing.
    void setSelection(const platform::IndexSet& indexes) { applySelection(indexes); }

    // Inserts `newItems` at displayed position `index` (0 ... count); only the
    // ones the filter accepts are displayed. Clears the selection.
    void insert(const std::vector<Item>& newItems, int index)
    {
        if (newItems.empty())
            return;
        std::vector<bool> accepted(newItems.size(), true);
        if (currentFilter) {
            for (std::size_t item = 0; item < newItems.size(); ++item)
                accepted[item] = currentFilter(newItems[item]);
        }
        const auto acceptedCount = static_cast<int>(std::count(accepted.begin(), accepted.end(), true));
        Edition edition(Edition::Action::insert);
        edition.insertedIndexes = platform::IndexSet(platform::IndexRange{index, index + acceptedCount});
        edition.oldSelection = selected;
        edition.newSelection = platform::IndexSet();
        postWillReload(edition);
        std::vector<Item> newlyShown;
        for (std::size_t item = 0; item < newItems.size(); ++item) {
            if (accepted[item])
                newlyShown.push_back(newItems[item]);
        }
        shown.insert(shown.begin() + index, newlyShown.begin(), newlyShown.end());
        selected.removeAll();
        if (currentFilter) {
            std::vector<Entry> entries;
            for (std::size_t item = 0; item < newItems.size(); ++item)
                entries.push_back({newItems[item], accepted[item]});
            const int at = backupIndex(index);
            backup.insert(backup.begin() + at, entries.begin(), entries.end());
            updateMapping();
        }
        postDidReload(edition);
    }

    void remove(const platform::IndexSet& indexes)
    {
        if (indexes.isEmpty())
            return;
        platform::IndexSet surviving;
        for (const int index : selected) {
            if (!indexes.contains(index))
                surviving.insert(index - indexes.count(platform::IndexRange{0, index}));
        }
        Edition edition(Edition::Action::remove);
        edition.removedIndexes = indexes;
        edition.oldSelection = selected;
        edition.newSelection = surviving;
        postWillReload(edition);
        const auto inBackup = backupIndexes(indexes);
        corvane::remove(shown, indexes);
        selected = surviving;
        if (currentFilter) {
            corvane::remove(backup, inBackup);
            updateMapping();
        }
        postDidReload(edition);
    }

    // Moves the displayed items at `indexes` together, in their order, to
    // `destination` (0 ... count) as the array move does.
    void move(const platform::IndexSet& indexes, int destination)
    {
        if (indexes.isEmpty())
            return;
        const int start = destination - indexes.count(platform::IndexRange{0, destination});
        const platform::IndexSet block(platform::IndexRange{start, start + indexes.count()});
        Edition edition(Edition::Action::move);
        edition.movedFromIndexes = indexes;
        edition.oldSelection = selected;
        edition.movedToIndexes = block;
        edition.newSelection = block;
        postWillReload(edition);
        const auto inBackup = backupIndexes(indexes);
        const int backupDestination = backupIndex(destination);
        corvane::move(shown, indexes, destination);
        selected = block;
        if (currentFilter) {
            corvane::move(backup, inBackup, backupDestination);
            updateMapping();
        }
        postDidReload(edition);
    }

    // A stable sort of the displayed items and, under a filter, of the backup.
    void sort(const Ordering& ordering)
    {
        if (shown.empty())
            return;
        const auto order = sortedOrder(shown.size(), [&](std::size_t a, std::size_t b) { return ordering(shown[a], shown[b]); });
        const auto backupOrder = sortedOrder(backup.size(), [&](std::size_t a, std::size_t b) { return ordering(backup[a].item, backup[b].item); });
        platform::IndexSet newSelection;
        for (std::size_t position = 0; position < order.size(); ++position) {
            if (selected.contains(static_cast<int>(order[position])))
                newSelection.insert(static_cast<int>(position));
        }
        Edition edition(Edition::Action::sort);
        edition.oldSelection = selected;
        edition.newSelection = newSelection;
        postWillReload(edition);
        shown = reordered(shown, order);
        backup = reordered(backup, backupOrder);
        selected = newSelection;
        if (currentFilter)
            updateMapping();
        postDidReload(edition);
    }

    // Reverses the list; reported as a sort.
    void reverseOrder()
    {
        if (shown.empty())
            return;
        const int count = static_cast<int>(shown.size());
        platform::IndexSet newSelection;
        for (const int index : selected)
            newSelection.insert(count - 1 - index);
        Edition edition(Edition::Action::sort);
        edition.oldSelection = selected;
        edition.newSelection = newSelection;
        postWillReload(edition);
        std::reverse(shown.begin(), shown.end());
        std::reverse(backup.begin(), backup.end());
        selected = newSelection;
        if (currentFilter)
            updateMapping();
        postDidReload(edition);
    }

    void append(const std::vector<Item>& newItems) { insert(newItems, count()); }
    void removeSelectedItems() { remove(selected); }
    // Items hidden by the filter stay.
    void removeAllItems() { remove(platform::IndexSet(platform::IndexRange{0, count()})); }
    void moveSelectedItems(int destination) { move(selected, destination); }

    bool canSelectPrevious(int step = 1) const { return !selected.isEmpty() && corvane::isStepWithin(*selected.first(), -std::int64_t{step}, count()); }
    bool canSelectNext(int step = 1) const { return !selected.isEmpty() && corvane::isStepWithin(*selected.last(), step, count()); }
    bool canSelectAll() const { return selected.count() != count(); }
    bool canDeselectAll() const { return !selected.isEmpty(); }
    bool isSelectionEmpty() const { return selected.count() == 0; }
    bool isSelectionSingle() const { return selected.count() == 1; }
    bool isSelectionFull() const { return selected.count() == count(); }

    void selectFirst()
    {
        if (!shown.empty())
            applySelection(platform::IndexSet(0));
    }
    // At the ends these select the first or the last item.
    void selectPrevious(int step = 1)
    {
        if (!selected.isEmpty())
            applySelection(platform::IndexSet(corvane::steppedPosition(*selected.first(), -std::int64_t{step}, count())));
    }
    void selectNext(int step = 1)
    {
        if (!selected.isEmpty())
            applySelection(platform::IndexSet(corvane::steppedPosition(*selected.last(), step, count())));
    }
    void selectAll() { applySelection(platform::IndexSet(platform::IndexRange{0, count()})); }
    void deselectAll() { applySelection(platform::IndexSet()); }

    std::optional<Item> firstSelectedItem() const { return itemAt(selected.first()); }
    std::optional<Item> lastSelectedItem() const { return itemAt(selected.last()); }
    std::optional<Item> singleSelectedItem() const { return selected.count() == 1 ? itemAt(selected.first()) : std::nullopt; }
    std::vector<Item> selectedItems() const
    {
        std::vector<Item> result;
        for (const int index : selected)
            result.push_back(shown[static_cast<std::size_t>(index)]);
        return result;
    }

    static const std::string& willReloadNotification()
    {
        static const std::string name = "ManagedListWillReloadNotification";
        return name;
    }
    static const std::string& didReloadNotification()
    {
        static const std::string name = "ManagedListDidReloadNotification";
        return name;
    }
    static const std::string& editionKey()
    {
        static const std::string key = "Edition";
        return key;
    }
    // The edition of a notification posted by a list of this item type;
    // nothing for any other notification.
    static std::optional<Edition> edition(const platform::Notification& note)
    {
        if (const auto* posted = note.info<Posted>(editionKey()))
            return posted->edition;
        return std::nullopt;
    }

private:
    struct Entry {
        Item item;
        bool isShown = true;
    };
    // The user-information value: typed by the item, so that a list of
    // another item type finds nothing in it.
    struct Posted {
        Edition edition;
    };

    int count() const { return static_cast<int>(shown.size()); }

    std::optional<Item> itemAt(std::optional<int> index) const
    {
        if (!index)
            return std::nullopt;
        return shown[static_cast<std::size_t>(*index)];
    }

    // The backup position of a displayed position; the end of the displayed
    // items is the end of the backup.
    int backupIndex(int index) const
    {
        return index < static_cast<int>(mapping.size()) ? mapping[static_cast<std::size_t>(index)] : static_cast<int>(backup.size());
    }
    platform::IndexSet backupIndexes(const platform::IndexSet& indexes) const
    {
        platform::IndexSet result;
        if (currentFilter) {
            for (const int index : indexes)
                result.insert(backupIndex(index));
        }
        return result;
    }

    template <typename Before>
    static std::vector<std::size_t> sortedOrder(std::size_t size, Before before)
    {
        std::vector<std::size_t> order(size);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), before);
        return order;
    }
    template <typename T>
    static std::vector<T> reordered(const std::vector<T>& values, const std::vector<std::size_t>& order)
    {
        std::vector<T> result;
        result.reserve(order.size());
        for (const auto position : order)
            result.push_back(values[position]);
        return result;
    }

    void applyFilter(Filter newFilter)
    {
        if (!currentFilter && !newFilter)
            return;
        // The full list and its selection, as they are without a filter.
        std::vector<Entry> full;
        platform::IndexSet fullSelection;
        if (currentFilter) {
            full = backup;
            for (const int index : selected)
                fullSelection.insert(backupIndex(index));
        } else {
            for (const auto& item : shown)
                full.push_back({item, true});
            fullSelection = selected;
        }
        platform::IndexSet newSelection;
        std::vector<Item> newShown;
        for (std::size_t index = 0; index < full.size(); ++index) {
            full[index].isShown = !newFilter || newFilter(full[index].item);
            if (!full[index].isShown)
                continue;
            if (fullSelection.contains(static_cast<int>(index)))
                newSelection.insert(static_cast<int>(newShown.size()));
            newShown.push_back(full[index].item);
        }
        Edition edition(Edition::Action::filter);
        edition.oldSelection = selected;
        edition.newSelection = newSelection;
        postWillReload(edition);
        shown = std::move(newShown);
        selected = std::move(newSelection);
        if (newFilter) {
            backup = std::move(full);
        } else {
            backup.clear();
            backup.shrink_to_fit();
        }
        currentFilter = std::move(newFilter);
        updateMapping();
        postDidReload(edition);
    }

    void applySelection(const platform::IndexSet& indexes)
    {
        const auto clipped = indexes.intersected(platform::IndexSet(platform::IndexRange{0, count()}));
        if (clipped == selected)
            return;
        Edition edition(Edition::Action::select);
        edition.oldSelection = selected;
        edition.newSelection = clipped;
        postWillReload(edition);
        selected = clipped;
        postDidReload(edition);
    }

    // Displayed position -> backup position, from the backup's shown marks.
    void updateMapping()
    {
        mapping.clear();
        for (std::size_t index = 0; index < backup.size(); ++index) {
            if (backup[index].isShown)
                mapping.push_back(static_cast<int>(index));
        }
    }

    void postWillReload(const Edition& edition) { post(willReloadNotification(), edition); }
    void postDidReload(const Edition& edition) { post(didReloadNotification(), edition); }
    void post(const std::string& name, const Edition& edition)
    {
        platform::NotificationCenter::defaultCenter().post(name, this, {{editionKey(), Posted{edition}}});
    }

    std::vector<Item> shown;
    // Under a filter: every item, in list order, marked shown or hidden.
    std::vector<Entry> backup;
    std::vector<int> mapping;
    platform::IndexSet selected;
    Filter currentFilter;
};

} // namespace corvane
