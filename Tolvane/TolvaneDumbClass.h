#pragma once

#include "Platform/foundation/Bundle.h"

namespace tolvane {

// Finds this library's own bundle, which holds its strings.
class TolvaneDumbClass {
public:
    static const platform::Bundle& bundle();
};

} // namespace tolvane
