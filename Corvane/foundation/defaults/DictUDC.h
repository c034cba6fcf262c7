#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>

namespace corvane {

// A dictionary from strings to stored values. A missing value written removes the entry.
struct DictUDC {
    using CodableType = platform::PropertyListValue::Dictionary;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
