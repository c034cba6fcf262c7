#pragma once

// SelectableArray: a list with a per-element selection flag that
// describes each of its changes with a SelectableArrayEdition.
//
// Every changing operation builds a change (a function that modifies the
// entries, rebuilds `elements` and `selection`, and returns the record) and
// hands it, once and synchronously, to the `editionHandler`; the handler decides
// whether and when to invoke it (the default one invokes it at once and drops
// the record). An owner typically invokes the change and posts a notification
// carrying the record. An operation whose change would change nothing (inserting
// an empty list, removing or moving an empty set, reversing an empty array,
// arranging the entries into the order they stand in, selecting the current
// selection) does not call the handler at all.
// Positions are trusted: an insert position beyond the count, a replace
// position outside the entries, a remove or move set holding a position outside
// the entries, a move destination beyond the count, or an arrange order that
// is not a permutation of the positions stops the program.
// Used from one thread.

#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/foundation/collections/IndexSetHelpers.h"
#include "Corvane/foundation/collections/SelectableArrayEdition.h"
#include "Corvane/foundation/collections/SequenceHelpers.h"
#include "Platform/foundation/IndexSet.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <iterator>
#include <utility>
#include <vector>

namespace corvane {

template <typename T>
class SelectableArray {
public:
    struct Entry {
        bool isSelected = false;
        T element;
        bool operator==(const Entry&) const = default;
    };
    // A change: performs the modification and returns the record describing it.
    // It may be invoked only during the handler call that received it.
    using Change = std::function<SelectableArrayEdition()>;
    using EditionHandler = std::function<void(const Change&)>;

    SelectableArray() = default;

    const std::vector<Entry>& entries() const { return entryList; }
    const std::vector<T>& elements() const { return elementList; }
    const platform::IndexSet& selection() const { return selectedIndexes; }
    int count() const { return static_cast<int>(entryList.size()); }

    const EditionHandler& editionHandler() const { return handler; }
    void setEditionHandler(EditionHandler newHandler) { handler = std::move(newHandler); }

    // Two arrays are equal when their elements and selections are; the handler is not compared.
    bool operator==(const SelectableArray& other) const
        requires std::equality_comparable<T>
    {
        return elementList == other.elementList && selectedIndexes == other.selectedIndexes;
    }

    // --- Changes (each through the handler) ---

    // `entries` becomes `newEntries`; reports reload with the new selection.
    void setEntries(std::vector<Entry> newEntries)
    {
        perform([this, newEntries = std::move(newEntries)] {
            entryList = newEntries;
            updateElementsAndSelection();
            return SelectableArrayEdition::reload(selectedIndexes);
        });
    }

    // Inserts `newElements` as unselected entries at `at`; reports insert(count, at).
    void insert(std::vector<T> newElements, int at)
    {
        if (newElements.empty())
            return;
        if (at < 0 || at > count())
            qFatal("Corvane/SelectableArray: insert position %d out of range 0...%d", at, count());
        perform([this, newElements = std::move(newElements), at] {
            std::vector<Entry> added;
            added.reserve(newElements.size());
            for (const auto& element : newElements)
                added.push_back(Entry{false, element});
            entryList.insert(entryList.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
            updateElementsAndSelection();
            return SelectableArrayEdition::insert(static_cast<int>(newElements.size()), at);
        });
    }

    // Replaces the element at `at`, keeping its flag; reports replace(at).
    void replace(T element, int at)
    {
        if (at < 0 || at >= count())
            qFatal("Corvane/SelectableArray: replace position %d out of range 0..<%d", at, count());
        perform([this, element = std::move(element), at] {
            entryList.at(static_cast<std::size_t>(at)).element = element;
            updateElementsAndSelection();
            return SelectableArrayEdition::replace(at);
        });
    }

    // Removes the entries at `at`; reports remove(at).
    void remove(platform::IndexSet at)
    {
        if (at.isEmpty())
            return;
        checkPositions(at, "remove");
        perform([this, at = std::move(at)] {
            corvane::remove(entryList, at);
            updateElementsAndSelection();
            return SelectableArrayEdition::remove(at);
        });
    }

    // Moves the entries at `from` to `to` (as corvane::move in ArrayHelpers.h); reports move(from, to).
    void move(platform::IndexSet from, int to)
    {
        if (from.isEmpty())
            return;
        checkPositions(from, "move");
        if (to < 0 || to > count())
            qFatal("Corvane/SelectableArray: move destination %d out of range 0...%d", to, count());
        perform([this, from = std::move(from), to] {
            corvane::move(entryList, from, to);
            updateElementsAndSelection();
            return SelectableArrayEdition::move(from, to);
        });
    }

    // Puts the entries in `order`, which holds each position once: the entry
    // at order[i] becomes the i-th; flags travel with their elements. Reports
    // reload with the new selection; nothing when `order` is the order the
    // entries stand in. An order that is not a permutation of the positions
    // stops the program.
    void arrange(std::vector<std::size_t> order)
    {
        if (order.size() != entryList.size())
            qFatal("Corvane/SelectableArray: an order of %zu positions for %d entries", order.size(), count());
        checkPermutation(order);
        std::size_t position = 0;
        if (std::all_of(order.begin(), order.end(), [&](std::size_t at) { return at == position++; }))
            return;
        perform([this, order = std::move(order)] {
            std::vector<Entry> arranged;
            arranged.reserve(entryList.size());
            for (const std::size_t at : order)
                arranged.push_back(std::move(entryList[at]));
            entryList = std::move(arranged);
            updateElementsAndSelection();
            return SelectableArrayEdition::reload(selectedIndexes);
        });
    }

    // Reverses the entries; reports reload with the new selection.
    void reverseElementsOrder()
    {
        if (entryList.empty())
            return;
        perform([this] {
            std::reverse(entryList.begin(), entryList.end());
            updateElementsAndSelection();
            return SelectableArrayEdition::reload(selectedIndexes);
        });
    }

    // Selects exactly the positions of `indexes` that exist; nothing happens
    // when `indexes` equals the current selection. Reports select(new selection).
    void select(platform::IndexSet indexes)
    {
        if (indexes == selectedIndexes)
            return;
        perform([this, indexes = std::move(indexes)] {
            for (std::size_t i = 0; i < entryList.size(); ++i)
                entryList[i].isSelected = indexes.contains(static_cast<int>(i));
            updateElementsAndSelection();
            return SelectableArrayEdition::select(selectedIndexes);
        });
    }

    // --- Operations built on them ---

    void prepend(std::vector<T> newElements) { insert(std::move(newElements), 0); }
    void append(std::vector<T> newElements) { insert(std::move(newElements), count()); }
    void removeSelectedElements() { remove(selectedIndexes); }
    void removeAllElements() { remove(allPositions()); }
    void moveSelectedElements(int to) { move(selectedIndexes, to); }
    void selectAll() { select(allPositions()); }
    void deselectAll() { select({}); }
    void selectFirst()
    {
        if (!entryList.empty())
            select(platform::IndexSet(0));
    }
    void selectLast()
    {
        if (!entryList.empty())
            select(platform::IndexSet(count() - 1));
    }
    // The single position max(first selected - step, 0), when something is selected.
    void selectPrevious(int step = 1)
    {
        if (const auto first = selectedIndexes.first())
            select(platform::IndexSet(corvane::steppedPosition(*first, -std::int64_t{step}, count())));
    }
    // The single position min(last selected + step, last position), when something is selected.
    void selectNext(int step = 1)
    {
        if (const auto last = selectedIndexes.last())
            select(platform::IndexSet(corvane::steppedPosition(*last, step, count())));
    }

    // --- Queries ---

    bool isSelectionEmpty() const { return selectedIndexes.isEmpty(); }
    bool isSelectionSingle() const { return selectedIndexes.count() == 1; }
    bool isSelectionFull() const { return selectedIndexes.count() == count(); }
    std::optional<T> firstSelectedElement() const { return elementAt(selectedIndexes.first()); }
    std::optional<T> lastSelectedElement() const { return elementAt(selectedIndexes.last()); }
    std::optional<T> singleSelectedElement() const { return isSelectionSingle() ? firstSelectedElement() : std::nullopt; }
    std::vector<T> selectedElements() const { return corvane::at(elementList, selectedIndexes); }
    bool canRemoveAllElements() const { return !entryList.empty(); }
    bool canRemoveSelectedElements() const { return !selectedIndexes.isEmpty(); }
    bool canMoveSelectedElements() const { return !selectedIndexes.isEmpty(); }
    bool canSelectPrevious(int step = 1) const
    {
        const auto first = selectedIndexes.first();
        return first && corvane::isStepWithin(*first, -std::int64_t{step}, count());
    }
    bool canSelectNext(int step = 1) const
    {
        const auto last = selectedIndexes.last();
        return last && corvane::isStepWithin(*last, step, count());
    }
    bool canSelectAll() const { return selectedIndexes.count() != count(); }
    bool canDeselectAll() const { return !selectedIndexes.isEmpty(); }

private:
    void perform(Change change) { handler(change); }

    void updateElementsAndSelection()
    {
        elementList.clear();
        elementList.reserve(entryList.size());
        for (const auto& entry : entryList)
            elementList.push_back(entry.element);
        selectedIndexes = corvane::indexes(entryList, [](const Entry& entry) { return entry.isSelected; });
    }

    void checkPositions(const platform::IndexSet& positions, const char* operation) const
    {
        if (const auto last = positions.last(); last && *last >= count())
            qFatal("Corvane/SelectableArray: %s position %d out of range 0..<%d", operation, *last, count());
    }

    void checkPermutation(const std::vector<std::size_t>& order) const
    {
        std::vector<bool> taken(order.size());
        for (const std::size_t at : order) {
            if (at >= order.size())
                qFatal("Corvane/SelectableArray: arrange position %zu out of range 0..<%d", at, count());
            if (taken[at])
                qFatal("Corvane/SelectableArray: arrange position %zu given twice", at);
            taken[at] = true;
        }
    }

    std::optional<T> elementAt(std::optional<int> position) const
    {
        if (!position)
            return std::nullopt;
        return elementList[static_cast<std::size_t>(*position)];
    }

    platform::IndexSet allPositions() const { return platform::IndexSet(platform::IndexRange{0, count()}); }

    std::vector<Entry> entryList;
    std::vector<T> elementList;
    platform::IndexSet selectedIndexes;
    EditionHandler handler = [](const Change& change) { change(); };
};

} // namespace corvane
