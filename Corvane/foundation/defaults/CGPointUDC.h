#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/Point.h"

#include <optional>
#include <string>

namespace corvane {

// A point, stored as the dictionary {"x": x, "y": y}; both must be numbers.
// A missing value written removes the entry.
struct CGPointUDC {
    using CodableType = platform::Point;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
