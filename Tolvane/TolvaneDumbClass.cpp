/*
 * Looks up the library's bundle by its name, "Tolvane".
 */
#include "Tolvane/TolvaneDumbClass.h"

namespace tolvane {

const platform::Bundle& TolvaneDumbClass::bundle()
{
    return platform::Bundle::library(QStringLiteral("Tolvane"));
}

} // namespace tolvane
