#pragma once

// The record of one change of a ManagedList: what kind of change it was, the
// selection before and after, and the displayed positions that were inserted,
// removed or moved. A field the change does not report stays absent.

#include "Platform/foundation/IndexSet.h"

#include <optional>

namespace corvane {

struct ManagedListEdition {
    enum class Action { insert, remove, select, move, sort, filter };

    explicit ManagedListEdition(Action kind) : action(kind) {}

    // True for the changes that can change the number of displayed items:
    // insert, remove and filter.
    bool mayChangeCount() const;

    Action action;
    std::optional<platform::IndexSet> oldSelection;
    std::optional<platform::IndexSet> newSelection;
    // Positions after the change.
    std::optional<platform::IndexSet> insertedIndexes;
    // Positions before the change.
    std::optional<platform::IndexSet> removedIndexes;
    std::optional<platform::IndexSet> movedFromIndexes;
    // Positions after the change.
    std::optional<platform::IndexSet> movedToIndexes;
};

} // namespace corvane
