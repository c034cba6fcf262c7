#pragma once

#include "Platform/foundation/Bundle.h"

namespace corvane {

// The anchor of the utility library's own bundle: its identifier and the
// resources it ships under ":/Corvane" (cursors, images, strings), found the
// same way from the library and from the application.
class Corvane {
public:
    static platform::Bundle bundle() { return platform::Bundle::library(QStringLiteral("Corvane")); }
};

} // namespace corvane
