#pragma once

#include "Platform/foundation/Bundle.h"

#include <QtGui/QIcon>

#include <optional>

namespace platform {

// Images shipped in a bundle's "Images" resource folder, as
// "<name>.svg" or "<name>.png".
class NamedImages {
public:
    static std::optional<QIcon> icon(const QString& name, const Bundle& bundle = Bundle::main());
};

} // namespace platform
