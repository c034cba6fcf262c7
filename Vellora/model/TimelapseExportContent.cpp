/*
 * Turns the kind of export output into a default file name and a localized label.
 */
#include "Vellora/model/TimelapseExportContent.h"

#include "Vellora/model/TextLocalizer.h"

namespace vellora {

QString TimelapseExportContent::defaultFilename() const
{
    return *this == images ? QStringLiteral("frames") : rawValue();
}

QString TimelapseExportContent::localizedDescription() const
{
    const char* key = "";
    // Without a default label, compilers that check enum switches can report a newly added case.
    switch (*this) {
    case tables: key = "TimelapseExportContentTables"; break;
    case images: key = "TimelapseExportContentFrames"; break;
    case video: key = "TimelapseExportContentVideo"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

} // namespace vellora
