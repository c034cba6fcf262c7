#pragma once

#include "Platform/appkit/Alert.h"

#include <QtCore/QList>
#include <QtCore/QUrl>

namespace vellora {

// What a relaunched window tells when some of its saved frames could not be
// found: how many, and in which folder (the first one and how many others),
// not their names, which may run to hundreds; and that the window keeps them
// until its frames change, so that a disk connected again brings them back.
class MissingFramesAlert {
public:
    // `missing` holds at least one frame file URL.
    static platform::Alert alert(const QList<QUrl>& missing);
};

} // namespace vellora
