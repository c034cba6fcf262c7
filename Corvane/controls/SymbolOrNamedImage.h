#pragma once

#include <QtGui/QIcon>
#include <QtCore/QString>

#include <optional>

namespace corvane {

// The image the toolbar and touch bar builders show for a name: the system
// symbol of that name, else the application's named image, else none.
std::optional<QIcon> symbolOrNamedImage(const QString& name);

} // namespace corvane
