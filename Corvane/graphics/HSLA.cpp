/*
 * Builds the description by passing colorDescription the label and ordered components.
 */
#include "Corvane/graphics/HSLA.h"

#include "Corvane/graphics/ColorComponents.h"

namespace corvane {

QString HSLA::description() const
{
    return colorDescription("HSLA", {h, s, l, a});
}

} // namespace corvane
