#include "Vellora/model/ImageBlending.h"

namespace vellora {

// Each save and restore takes the app-group store afresh.
void ImageBlending::saveRestorableData() const
{
    corvane::recordFields::saveRemembered(*this, SettingsKeys::appGroupDefaults());
}

void ImageBlending::restoreRestorableData()
{
    corvane::recordFields::restoreRemembered(*this, SettingsKeys::appGroupDefaults());
}

} // namespace vellora
