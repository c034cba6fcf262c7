/*
 * Gives the aspect its display text by choosing a key for the case and having TextLocalizer look
 * it up.
 */
#include "Vellora/model/ContentEncodingAspect.h"

#include "Vellora/model/TextLocalizer.h"

namespace vellora {

QString ContentEncodingAspect::title() const
{
    const char* key = "";
    switch (*this) {
    case fill: key = "VideoSettingsAspectFill"; break;
    case fit: key = "VideoSettingsAspectFit"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

} // namespace vellora
