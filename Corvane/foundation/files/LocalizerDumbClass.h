#pragma once

#include "Platform/foundation/Bundle.h"

namespace corvane {

// The anchor through which the library's localized texts are looked up: the
// same bundle as Corvane's.
class LocalizerDumbClass {
public:
    static platform::Bundle bundle() { return platform::Bundle::library(QStringLiteral("Corvane")); }
};

} // namespace corvane
