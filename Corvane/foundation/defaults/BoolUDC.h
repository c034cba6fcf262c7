#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>

namespace corvane {

// A Boolean. Any stored object reads through the store's Boolean conversion; only a missing
// entry reads as none. A missing value written removes the entry.
struct BoolUDC {
    using CodableType = bool;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
