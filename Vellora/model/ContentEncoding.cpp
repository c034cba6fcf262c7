#include "Vellora/model/ContentEncoding.h"

#include "Vellora/model/KeyValueRows.h"

namespace vellora {

std::vector<KeyValueEntry> ContentEncoding::keyValueEntries() const
{
    return keyValueRows::recordRows(*this, "ProfileHeaderContentEncoding", /*listsAtDefault=*/true);
}

// Each save and restore takes the app-group store afresh.
void ContentEncoding::saveRestorableData() const
{
    corvane::recordFields::saveRemembered(*this, SettingsKeys::appGroupDefaults());
}

void ContentEncoding::restoreRestorableData()
{
    corvane::recordFields::restoreRemembered(*this, SettingsKeys::appGroupDefaults());
}

} // namespace vellora
