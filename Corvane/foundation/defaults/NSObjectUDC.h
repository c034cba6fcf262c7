#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>

namespace corvane {

// Any stored value, as it is. A missing value written removes the entry.
struct NSObjectUDC {
    using CodableType = platform::PropertyListValue;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
