/*
 * Brings the model up to date with a list change, then fades in inserted rows.
 */
#include "Corvane/controls/ManagedListViewReloader.h"

#include "Corvane/controls/AnimationContext.h"
#include "Corvane/controls/TableHelpers.h"

namespace corvane {

void ManagedListViewReloader::reload(EditionItemModel& model, QAbstractItemView* view) const
{
    // Must come first: the inserted indexes name rows the model shows only after this.
    model.applyEdition(edition);
    const bool fades = (tableViewAnimation & tableViewAnimationFade) != 0;
    if (view && fades && edition.action == ManagedListEdition::Action::insert && edition.insertedIndexes)
        fadeInRows(*view, *edition.insertedIndexes, AnimationContext::currentMilliseconds());
}

} // namespace corvane
