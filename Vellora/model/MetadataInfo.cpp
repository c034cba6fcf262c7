#include "Vellora/model/MetadataInfo.h"

#include "Vellora/model/KeyValueRows.h"

namespace vellora {

std::vector<KeyValueEntry> MetadataInfo::keyValueEntries() const
{
    return keyValueRows::recordRows(*this, "ProfileHeaderMetadataInfo", /*listsAtDefault=*/false);
}

// Each save and restore takes the app-group store afresh.
void MetadataInfo::saveRestorableData() const
{
    corvane::recordFields::saveRemembered(*this, SettingsKeys::appGroupDefaults());
}

void MetadataInfo::restoreRestorableData()
{
    corvane::recordFields::restoreRemembered(*this, SettingsKeys::appGroupDefaults());
}

} // namespace vellora
