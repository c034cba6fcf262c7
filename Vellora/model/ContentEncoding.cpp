#include "Vellora/model/ContentEncoding.h"

namespace vellora {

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
