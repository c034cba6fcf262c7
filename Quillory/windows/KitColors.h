#pragma once

#include <QtGui/QColor>
#include <QtCore/QString>

#include <optional>

namespace quillory {

// The kit's named colours.
class KitColors {
public:
    static std::optional<QColor> named(const QString& name);
};

} // namespace quillory
