/*
 * Lists a deflickering setting as rows, moves its remembered part to and from the app-group store,
 * and gives its methods their titles. The record helpers take the whole object, so a field added
 * to ImageDeflickering::fields() needs no change in the row or storage methods.
 */
#include "Vellora/model/ImageDeflickering.h"

#include "Vellora/model/TextLocalizer.h"

#include "Vellora/model/KeyValueRows.h"

namespace vellora {

std::vector<KeyValueEntry> ImageDeflickering::keyValueEntries() const
{
    return keyValueRows::recordRows(*this, "ProfileHeaderDeflickering", /*listsAtDefault=*/false);
}

// Each save and restore takes the app-group store afresh.
void ImageDeflickering::saveRestorableData() const
{
    corvane::recordFields::saveRemembered(*this, SettingsKeys::appGroupDefaults());
}

// Changes this object in place, so a caller that needs the earlier passes and window must copy
// them first.
void ImageDeflickering::restoreRestorableData()
{
    corvane::recordFields::restoreRemembered(*this, SettingsKeys::appGroupDefaults());
}

QString ImageDeflickering::Method::localizedDescription() const
{
    const char* key = "";
    switch (*this) {
    // ImageBlending::Method uses this key too, so a new text for it shows in both places.
    case none: key = "ProfileKeyNone"; break;
    case luminance: key = "ProfileKeyDEFLuminance"; break;
    case brightness: key = "ProfileKeyDEFBrightness"; break;
    case exposure: key = "ProfileKeyDEFExposure"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

} // namespace vellora
