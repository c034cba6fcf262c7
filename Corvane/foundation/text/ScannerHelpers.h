#pragma once

#include "Platform/foundation/Scanner.h"

#include <optional>

namespace corvane {

// A decimal number at the scanner's location as a geometry value (a double),
// or nothing when none stands there.
inline std::optional<double> scanCGFloat(platform::Scanner& scanner)
{
    return scanner.scanDouble();
}

} // namespace corvane
