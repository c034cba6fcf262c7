#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>

namespace corvane {

// A stored number (an integer, a real or a Boolean), as it is; a stored value of another kind
// reads as none. A missing value written removes the entry.
struct NSNumberUDC {
    using CodableType = platform::PropertyListValue;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
