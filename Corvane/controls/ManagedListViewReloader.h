#pragma once

#include "Corvane/controls/EditionItemModel.h"
#include "Corvane/foundation/collections/ManagedListEdition.h"

#include <utility>

class QAbstractItemView;

namespace corvane {

// How inserted and removed rows are animated: the bits of a table's row
// animation. Qt's item views animate no row changes; a view given to the
// reloader fades its inserted rows in when `fade` is set (TableHelpers.h).
enum TableViewAnimation : unsigned {
    tableViewAnimationNone = 0,
    tableViewAnimationFade = 1,
};

// Applies one change of a ManagedList to the item model that shows it. Run it
// once the list has changed (on its did-reload notification): the model reads
// the changed list.
class ManagedListViewReloader {
public:
    explicit ManagedListViewReloader(ManagedListEdition change) : edition(std::move(change)) {}

    // Applies the change to the model, then animates the rows it inserted into
    // `view` (a view of that model) as `tableViewAnimation` says.
    void reload(EditionItemModel& model, QAbstractItemView* view = nullptr) const;

    ManagedListEdition edition;
    unsigned tableViewAnimation = tableViewAnimationFade;
};

} // namespace corvane
