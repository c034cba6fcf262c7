/*
 * Turns a symbol name into an icon: the name is checked against a fixed table, then svgIcon()
 * draws the resource of that name.
 */
#include "Platform/appkit/SymbolImages.h"

#include "Platform/appkit/SvgIcon.h"

#include <array>

namespace platform {

namespace {

// Each symbol is drawn by ":/Platform/symbols/<name>.svg".
constexpr std::array symbolNames{
    "arrow.up.arrow.down",
    "arrow.uturn.backward",
    "arrow.uturn.forward",
    "chart.xyaxis.line",
    "chevron.backward",
    "chevron.forward",
    "doc.badge.gearshape",
    "eye",
    "eye.slash",
    "gearshape",
    "line.3.horizontal.decrease.circle",
    "pause",
    "play",
    "plus",
    "questionmark.circle",
    "square.grid.2x2",
    "tablecells",
    "video",
    "xmark",
};

} // namespace

std::optional<QIcon> SymbolImages::icon(const QString& symbolName)
{
    // Only a name in the table becomes a path, so "plus" leads to ":/Platform/symbols/plus.svg"
    // and an unknown name gives nothing before a file is looked for.
    if (!names().contains(symbolName))
        return std::nullopt;
    return svgIcon(QStringLiteral(":/Platform/symbols/%1.svg").arg(symbolName));
}

QStringList SymbolImages::names()
{
    QStringList all;
    for (const char* name : symbolNames)
        all.append(QString::fromLatin1(name));
    return all;
}

} // namespace platform
