#pragma once

#include <QtGui/QIcon>
#include <QtCore/QStringList>

#include <optional>

namespace platform {

// The system symbols our windows name ("plus", "chevron.backward", ...),
// drawn as SVG icons shipped with this library.
class SymbolImages {
public:
    // The icon of a symbol, or nothing for a name the table lacks.
    static std::optional<QIcon> icon(const QString& symbolName);
    static QStringList names();
};

} // namespace platform
