/*
 * Formats the five components, alpha last, through the shared colour formatter.
 */
#include "Corvane/graphics/CMYKA.h"

#include "Corvane/graphics/ColorComponents.h"

namespace corvane {

QString CMYKA::description() const
{
    return colorDescription("CMYKA", {c, m, y, k, a});
}

} // namespace corvane
