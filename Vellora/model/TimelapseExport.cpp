#include "Vellora/model/TimelapseExport.h"

#include "Vellora/model/KeyValueRows.h"

namespace vellora {

std::vector<KeyValueEntry> TimelapseExport::keyValueEntries() const
{
    return keyValueRows::recordRows(*this, "ProfileHeaderTimelapseExport", /*listsAtDefault=*/false);
}

// Each save and restore takes the app-group store afresh.
void TimelapseExport::saveRestorableData() const
{
    corvane::recordFields::saveRemembered(*this, SettingsKeys::appGroupDefaults());
}

void TimelapseExport::restoreRestorableData()
{
    corvane::recordFields::restoreRemembered(*this, SettingsKeys::appGroupDefaults());
}

} // namespace vellora
