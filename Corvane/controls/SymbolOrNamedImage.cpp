/*
 * Looks among the system symbols first, so a symbol wins over an application image of the same
 * name.
 */
#include "Corvane/controls/SymbolOrNamedImage.h"

#include "Platform/appkit/NamedImages.h"
#include "Platform/appkit/SymbolImages.h"

namespace corvane {

std::optional<QIcon> symbolOrNamedImage(const QString& name)
{
    if (auto symbol = platform::SymbolImages::icon(name))
        return symbol;
    return platform::NamedImages::icon(name);
}

} // namespace corvane
