#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"
#include "Platform/foundation/UserDefaults.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// A signed 64-bit integer. Any stored object reads through the store's integer conversion (a
// non-numeric string reads 0); only a missing entry reads as none. A missing value written
// removes the entry.
struct IntUDC {
    using CodableType = std::int64_t;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
