#pragma once

#include "Corvane/controls/EditionItemModel.h"
#include "Corvane/foundation/collections/ManagedListEdition.h"

#include <utility>

namespace corvane {

// Applies one change of a ManagedList to the item model that shows it. Run it
// once the list has changed (on its did-reload notification): the model reads
// the changed list. Qt's item views do not animate row changes, so there is
// no animation to choose.
class ManagedListViewReloader {
public:
    explicit ManagedListViewReloader(ManagedListEdition change) : edition(std::move(change)) {}

    void reload(EditionItemModel& model) const { model.applyEdition(edition); }

    ManagedListEdition edition;
};

} // namespace corvane
