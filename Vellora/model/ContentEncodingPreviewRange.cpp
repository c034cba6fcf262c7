/*
 * Gives the preview range its display text: the case selects a key for TextLocalizer. A new case
 * needs its own key in the switch.
 */
#include "Vellora/model/ContentEncodingPreviewRange.h"

#include "Vellora/model/TextLocalizer.h"

namespace vellora {

QString ContentEncodingPreviewRange::title() const
{
    const char* key = "";
    switch (*this) {
    case full: key = "VideoSettingsPreviewRangeFull"; break;
    case start: key = "VideoSettingsPreviewRangeStart"; break;
    case middle: key = "VideoSettingsPreviewRangeMiddle"; break;
    case end: key = "VideoSettingsPreviewRangeEnd"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

} // namespace vellora
