#include "Vellora/model/TimelapseExport.h"

namespace vellora {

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
