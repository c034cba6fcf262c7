/*
 * Reads the identifiers off the stored items afresh on each call, duplicates kept.
 */
#include "Corvane/controls/DynamicToolbarItemSet.h"

namespace corvane {

QStringList DynamicToolbarItemSet::identifiers() const
{
    QStringList all;
    for (const auto& item : items)
        all.append(item->identifier());
    return all;
}

} // namespace corvane
