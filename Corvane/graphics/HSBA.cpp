/*
 * Builds the description by passing colorDescription the label and ordered components.
 */
#include "Corvane/graphics/HSBA.h"

#include "Corvane/graphics/ColorComponents.h"

namespace corvane {

QString HSBA::description() const
{
    return colorDescription("HSBA", {h, s, b, a});
}

} // namespace corvane
