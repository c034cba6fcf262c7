/*
 * Separates editions that can alter the displayed count from reorderings and selections.
 */
#include "Corvane/foundation/collections/ManagedListEdition.h"

namespace corvane {

bool ManagedListEdition::mayChangeCount() const
{
    return action == Action::insert || action == Action::remove || action == Action::filter;
}

} // namespace corvane
