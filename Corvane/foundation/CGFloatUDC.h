#pragma once

#include "Corvane/foundation/UserDefaultsCoder.h"
#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>

namespace corvane {

// A drawing-system real (a double on this platform), stored as a double. A missing value
// written removes the entry.
struct CGFloatUDC {
    using CodableType = double;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
