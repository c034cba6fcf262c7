/*
 * Turns a filter method into its title by choosing a lookup key and handing it to TextLocalizer.
 */
#include "Vellora/model/FilenameFilterMethod.h"

#include "Vellora/model/TextLocalizer.h"

namespace vellora {

QString FilenameFilterMethod::localizedDescription() const
{
    // Keeps the pointer valid for fromLatin1 even if the value matches none of the cases.
    const char* key = "";
    switch (*this) {
    case noFiltering: key = "FilenameMatchFilteringNoFiltering"; break;
    case matchPrefix: key = "FilenameMatchFilteringMatchPrefix"; break;
    case matchSuffix: key = "FilenameMatchFilteringMatchSuffix"; break;
    case matchRegex: key = "FilenameMatchFilteringMatchRegex"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

} // namespace vellora
