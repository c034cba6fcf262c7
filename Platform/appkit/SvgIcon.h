#pragma once

#include <QtGui/QIcon>
#include <QtCore/QString>

#include <optional>

namespace platform {

// An icon drawn from an SVG file (a Qt resource path or a file path) at the
// sizes toolbars, buttons and menus ask for; nothing when the file is missing
// or is not a valid SVG image.
std::optional<QIcon> svgIcon(const QString& path);

} // namespace platform
