#include "Vellora/model/MetadataInfo.h"

namespace vellora {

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
