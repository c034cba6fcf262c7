#include "Vellora/model/ImageDeflickering.h"

namespace vellora {

// Each save and restore takes the app-group store afresh.
void ImageDeflickering::saveRestorableData() const
{
    corvane::recordFields::saveRemembered(*this, SettingsKeys::appGroupDefaults());
}

void ImageDeflickering::restoreRestorableData()
{
    corvane::recordFields::restoreRemembered(*this, SettingsKeys::appGroupDefaults());
}

} // namespace vellora
