/*
 * Gives the background its display text: the case selects a key, and TextLocalizer turns that key
 * into the text on each call.
 */
#include "Vellora/model/ContentEncodingBackground.h"

#include "Vellora/model/TextLocalizer.h"

namespace vellora {

QString ContentEncodingBackground::title() const
{
    const char* key = "";
    switch (*this) {
    case black: key = "ContentEncodingBackgroundBlack"; break;
    case white: key = "ContentEncodingBackgroundWhite"; break;
    case transparent: key = "ContentEncodingBackgroundTransparent"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

} // namespace vellora
