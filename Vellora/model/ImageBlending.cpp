/*
 * Lists a blending setting as rows, moves its remembered part to and from the app-group store, and
 * gives its methods their titles. Rows and storage go through shared helpers that receive the
 * whole record, so what they handle is settled by ImageBlending::fields() and not here.
 */
#include "Vellora/model/ImageBlending.h"

#include "Vellora/model/TextLocalizer.h"

#include "Vellora/model/KeyValueRows.h"

namespace vellora {

std::vector<KeyValueEntry> ImageBlending::keyValueEntries() const
{
    return keyValueRows::recordRows(*this, "ProfileHeaderBlending", /*listsAtDefault=*/false);
}

// Each save and restore takes the app-group store afresh.
void ImageBlending::saveRestorableData() const
{
    corvane::recordFields::saveRemembered(*this, SettingsKeys::appGroupDefaults());
}

void ImageBlending::restoreRestorableData()
{
    corvane::recordFields::restoreRemembered(*this, SettingsKeys::appGroupDefaults());
}

QString ImageBlending::Method::localizedDescription() const
{
    // Stays empty only when the value is none of the three cases, so fromLatin1 still gets a valid
    // pointer.
    const char* key = "";
    switch (*this) {
    case none: key = "ProfileKeyNone"; break;
    case average: key = "ProfileKeyAverage"; break;
    case lighten: key = "ProfileKeyLighten"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

} // namespace vellora
